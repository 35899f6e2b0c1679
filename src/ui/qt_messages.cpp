/*
 * Shows the data layer's messages as Qt message boxes and returns the button as a data::Answer.
 * show may be called from any thread: the window thread builds the box at once, while another
 * thread posts the work to this object's thread and blocks until the answer is back. showHere maps
 * the dialog type to an icon and the button set to standard buttons with Japanese captions. It
 * also chooses a default button and turns a box closed without a button into the answer that set
 * allows.
 */
#include "ui/qt_messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

namespace karuneo::ui {

TQtMessages::TQtMessages() = default;

TQtMessages::~TQtMessages() = default;

QString TQtMessages::BoxText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    // "\r\n" is replaced first so that it becomes one break, not two. For example, "a\r\nb\r\n"
    // becomes "a\nb\n", and the loop below then chops it to "a\nb".
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (shown.endsWith(QLatin1Char('\n'))) shown.chop(1);
    return shown;
}

data::Answer TQtMessages::show(data::DialogType type, const std::string& text, data::Buttons buttons) {
    // A blocking queued call from the object's own thread would wait on itself, so the window
    // thread shows the box directly.
    if (QThread::currentThread() == qApp->thread()) return showHere(type, text, buttons);
    data::Answer answer = data::Answer::Cancel;
    QMetaObject::invokeMethod(
        this, [&] { answer = showHere(type, text, buttons); }, Qt::BlockingQueuedConnection);
    return answer;
}

data::Answer TQtMessages::showHere(data::DialogType type, const std::string& text, data::Buttons buttons) {
    // The box has no parent while the window is disabled or hidden, and also once the QPointer has
    // gone null after the window was deleted.
    QWidget* parent =
        mainWindow_ && mainWindow_->isEnabled() && mainWindow_->isVisible() ? mainWindow_.data() : nullptr;
    QMessageBox box(parent);
    box.setObjectName("messageBox");
    box.setWindowTitle(title_.isEmpty() ? QApplication::applicationName() : title_);
    box.setText(BoxText(text));
    switch (type) {
        case data::DialogType::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case data::DialogType::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case data::DialogType::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case data::DialogType::Confirmation:
            box.setIcon(QMessageBox::Question);
            break;
    }
    QMessageBox::StandardButtons set = QMessageBox::Ok;
    switch (buttons) {
        case data::Buttons::Ok:
            set = QMessageBox::Ok;
            break;
        case data::Buttons::OkCancel:
            set = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case data::Buttons::YesNo:
            set = QMessageBox::Yes | QMessageBox::No;
            break;
        case data::Buttons::YesNoCancel:
            set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            break;
    }
    box.setStandardButtons(set);
    if (auto* b = box.button(QMessageBox::Ok)) b->setText(QStringLiteral("OK"));
    if (auto* b = box.button(QMessageBox::Cancel)) b->setText(QStringLiteral("キャンセル"));
    if (auto* b = box.button(QMessageBox::Yes)) b->setText(QStringLiteral("はい(&Y)"));
    if (auto* b = box.button(QMessageBox::No)) b->setText(QStringLiteral("いいえ(&N)"));
    // Ok is the default in the Ok and OkCancel sets, Yes in both Yes/No sets.
    box.setDefaultButton(static_cast<QMessageBox::StandardButton>(
        (set & QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes));
    const int clicked = box.exec();
    switch (clicked) {
        case QMessageBox::Ok:
            return data::Answer::Ok;
        case QMessageBox::Yes:
            return data::Answer::Yes;
        case QMessageBox::No:
            return data::Answer::No;
        default:
            break;
    }
    // Closed without a button: the box's way out.
    if (buttons == data::Buttons::Ok) return data::Answer::Ok;
    if (buttons == data::Buttons::YesNo) return data::Answer::No;
    return data::Answer::Cancel;
}

}  // namespace karuneo::ui
