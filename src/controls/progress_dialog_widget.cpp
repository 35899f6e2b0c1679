/*
 * Wraps a modeless progress window that is built fresh by each Show and destroyed by Close or the
 * destructor. Caption, text, animation file and cancel button are stored settings, so they shape
 * the next Show; caption and text also update a window already open. Show disables the owner,
 * centres the window on it within the screen, and pumps events briefly so the window paints. The
 * cancel button only sets cancelPressed_, and closing the window only emits CloseRequested, so the
 * caller polls and calls Close. Close enables the owner again and can be called any number of
 * times.
 */
#include "controls/progress_dialog_widget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <algorithm>

namespace karuneo::controls {

namespace {

// The window itself: a close request is passed on, never acted on, since the owner decides when
// the work behind it has stopped.
class ProgressWindow final : public QDialog {
public:
    // No parent: the owner is disabled while the window shows, and a child window would be too.
    explicit ProgressWindow(TxAnimeProgressDialog& control)
        : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), control_(control) {}

protected:
    void closeEvent(QCloseEvent* e) override {
        // The close stays ignored; the window goes only when Close runs.
        e->ignore();
        Q_EMIT control_.CloseRequested();
    }
    // QDialog's Escape key reaches reject; routing it here keeps the window open as well.
    void reject() override { Q_EMIT control_.CloseRequested(); }

private:
    TxAnimeProgressDialog& control_;
};

// Pumps events for about ms milliseconds, taking at most 1 ms per pass and sleeping 1 ms between
// passes, so clicks such as Cancel are handled even while the caller is busy.
void pause(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::msleep(1);
    }
}

}  // namespace

TxAnimeProgressDialog::TxAnimeProgressDialog(QObject* parent) : QObject(parent) {}

TxAnimeProgressDialog::~TxAnimeProgressDialog() { Close(); }

void TxAnimeProgressDialog::SetCaption(const QString& caption) {
    caption_ = caption;
    if (dialog_) dialog_->setWindowTitle(caption);
}

void TxAnimeProgressDialog::SetInfoLabel(const QString& text) {
    info_ = text;
    if (label_) {
        label_->setText(text);
        // Painted now and given a moment of events, so the text shows even when the caller then
        // blocks the event loop.
        label_->repaint();
        pause(1);
    }
}

void TxAnimeProgressDialog::SetAviFile(const QString& file) {
    // A file that does not exist is dropped, and the next Show builds the window without
    // animation.
    aviFile_ = QFileInfo::exists(file) ? file : QString();
}

void TxAnimeProgressDialog::SetAnimeActive(bool active) {
    if (!movie_) return;
    // With no animation this does nothing; pausing keeps the current frame.
    if (active)
        movie_->start();
    else
        movie_->setPaused(true);
}

void TxAnimeProgressDialog::Show(QWidget* owner) {
    // A repeat Show first enables the previous owner again and destroys the previous window.
    Close();
    cancelPressed_ = false;
    owner_ = owner;
    dialog_ = std::make_unique<ProgressWindow>(*this);
    QDialog* dialog = dialog_.get();
    dialog->setObjectName("progressDialog");
    // The unique_ptr owns the window, so Qt must not delete it on close.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setWindowTitle(caption_);
    dialog->setModal(false);

    // The size follows the owner's font as the window was laid out for the default one.
    const QFont base = QApplication::font();
    // An owner font 18 pixels high against a 15-pixel default gives a scale of 1.2, so the window
    // becomes 456 by 120.
    const double scale = owner ? double(owner->fontMetrics().height()) / QFontMetrics(base).height() : 1.0;
    auto px = [scale](int v) { return int(v * scale + 0.5); };
    dialog->setFixedSize(px(380), px(100));

    // A raised panel: the window stands out from the owner it covers, even without a frame.
    auto* panel = new QFrame(dialog);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setGeometry(0, 0, px(380), px(100));

    auto* anime = new QLabel(dialog);
    anime->setObjectName("animation");
    // The animation stays 32 by 32 at every scale.
    anime->setGeometry(px(20), px(16), 32, 32);
    if (!aviFile_.isEmpty()) {
        movie_ = new QMovie(aviFile_, QByteArray(), dialog);
        movie_->setScaledSize(QSize(32, 32));
        anime->setMovie(movie_);
    } else {
        movie_ = nullptr;
        anime->hide();
    }
    label_ = new QLabel(info_, dialog);
    label_->setObjectName("infoLabel");
    label_->setGeometry(px(60), px(24), px(300), QFontMetrics(label_->font()).height() + 4);
    if (cancelBtnShow_) {
        auto* cancel = new QPushButton(QStringLiteral("キャンセル"), dialog);
        cancel->setObjectName("cancelButton");
        cancel->setGeometry(px(150), px(60), px(80), px(26));
        // The button only records the press; the caller reads it.
        connect(cancel, &QPushButton::clicked, this, [this] { cancelPressed_ = true; });
    } else {
        // Without the button the text and the animation stand in the middle.
        const int mid = px(100) / 2;
        // At scale 1, mid is 50, so the 32-pixel animation sits at y = 34.
        anime->move(anime->x(), mid - 16);
        label_->move(label_->x(), mid - label_->height() / 2);
    }

    if (owner) {
        const QRect frame = owner->frameGeometry();
        QPoint topLeft = frame.center() - QPoint(dialog->width() / 2, dialog->height() / 2);
        if (QScreen* screen = owner->screen()) {
            const QRect area = screen->availableGeometry();
            // The upper bound never falls below the lower, so a window wider than the screen area
            // still gets a valid range and starts at its left edge.
            topLeft.setX(
                std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - dialog->width())));
            topLeft.setY(
                std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - dialog->height())));
        }
        dialog->move(topLeft);
        // Creates the native window so windowHandle() exists for setTransientParent.
        dialog->winId();
        if (owner->windowHandle()) dialog->windowHandle()->setTransientParent(owner->windowHandle());
        // The owner stays disabled until Close enables it again.
        owner->setEnabled(false);
    }
    dialog->show();
    if (movie_) movie_->start();
    // Lets the window and the first frame appear before the caller's work starts.
    pause(50);
}

void TxAnimeProgressDialog::Close() {
    // The owner is enabled first, so it comes back even when no window exists.
    if (owner_) owner_->setEnabled(true);
    owner_ = nullptr;
    if (dialog_) {
        dialog_->hide();
        dialog_.reset();
    }
    // The label and the movie were children of the window and went with it, so the pointers are
    // cleared for SetInfoLabel and SetAnimeActive.
    label_ = nullptr;
    movie_ = nullptr;
}

}  // namespace karuneo::controls
