// The Qt side of long work: the busy cursor the module launcher tests, and the runner that shows
// the progress window and runs the work on a worker thread while the window thread stays live.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "shell/module_launcher.h"
#include "shell/work_runner.h"

namespace karuneo::ui {

class TQtBusyCursor final : public shell::TBusyCursor {
public:
    bool IsBusy() const override;
    void SetBusy(bool busy) override;
};

class TQtWorkRunner final : public shell::TWorkRunner {
public:
    // `animation`: the progress animation beside the program (shown when the file exists).
    explicit TQtWorkRunner(QString animation) : animation_(std::move(animation)) {}
    void SetOwner(QWidget* owner) { owner_ = owner; }
    bool Running() const { return running_; }

    void Run(const shell::TProgressText& text, TStopToken& stop, const std::function<void()>& work) override;

private:
    QString animation_;
    QPointer<QWidget> owner_;
    bool running_ = false;
};

}  // namespace karuneo::ui
