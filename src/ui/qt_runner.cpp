#include "ui/qt_runner.h"

#include <QApplication>
#include <QEventLoop>
#include <QThread>

#include "controls/progress_dialog_widget.h"

namespace karuneo::ui {

namespace {
constexpr const char* kStoppingText = "中止しています…";
}

bool TQtBusyCursor::IsBusy() const {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

void TQtBusyCursor::SetBusy(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TQtWorkRunner::Run(const shell::TProgressText& text, TStopToken& stop,
                        const std::function<void()>& work) {
    controls::TxAnimeProgressDialog progress;
    progress.SetCaption(QString::fromStdString(text.caption));
    progress.SetInfoLabel(QString::fromStdString(text.text));
    progress.SetAviFile(animation_);
    progress.SetCancelBtnShow(false);
    // A close request reaches the work as a stop request; the window closes once it has ended.
    QObject::connect(&progress, &controls::TxAnimeProgressDialog::CloseRequested, [&] {
        stop.RequestStop();
        progress.SetInfoLabel(QString::fromUtf8(kStoppingText));
    });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    running_ = true;
    progress.Show(owner_);

    // The window thread only waits here, serving paint events and the boxes the work shows.
    QEventLoop loop;
    QThread* worker = QThread::create(work);
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    if (!worker->isFinished()) loop.exec();
    worker->wait();
    delete worker;

    running_ = false;
    progress.Close();
    QApplication::restoreOverrideCursor();
}

}  // namespace karuneo::ui
