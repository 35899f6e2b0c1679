// The message interface shown as Qt message boxes: the icon and buttons of the text, "\r" as a
// line break. A message from the worker thread is shown by the window thread while the worker
// waits for the answer.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "data/messages.h"

namespace karuneo::ui {

class TQtMessages final : public QObject, public data::TMessages {
    Q_OBJECT
public:
    TQtMessages();
    ~TQtMessages() override;

    // Boxes stand over this window while it is enabled.
    void SetMainWindow(QWidget* window) { mainWindow_ = window; }
    void SetTitle(const QString& title) { title_ = title; }

    data::Answer show(data::DialogType type, const std::string& text, data::Buttons buttons) override;

    // The text as the box shows it: "\r" as a line break, no line breaks at the end.
    static QString BoxText(const std::string& text);

private:
    data::Answer showHere(data::DialogType type, const std::string& text, data::Buttons buttons);
    QPointer<QWidget> mainWindow_;
    QString title_;
};

}  // namespace karuneo::ui
