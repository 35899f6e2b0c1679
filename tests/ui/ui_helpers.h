// Helpers of the window tests: waiting on the event loop, finding the box on screen, and a
// wizard with its main window on a private installation.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <functional>
#include <memory>

#include "shell/link_wizard.h"
#include "support/link_world.h"
#include "ui/main_window.h"
#include "ui/qt_runner.h"
#include "ui_main_window.h"

namespace karuneo::test {

// Serves events until `done` holds or `ms` have passed; true when it held.
inline bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(5);
    }
    return true;
}

inline QMessageBox* VisibleMessageBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

struct IdleCursor final : shell::TBusyCursor {
    bool busy = false;
    bool IsBusy() const override { return busy; }
    void SetBusy(bool b) override { busy = b; }
};

// The wizard and its real main window, with the Qt runner (a worker thread for the run); every
// message of the session goes to `messages`.
struct WizardWindow {
    WizardWindow(LinkWorld& world, data::TMessages& messages, shell::TCallerLink caller = {})
        : session(Started(world, messages, caller)),
          launcher(cursor, messages),
          runner(QString()),
          wizard({session->DM(), session->Env(), session->Job(), launcher, runner}, caller,
                 world.documents().string(), "/", EncodeDateOrZero(2025, 6, 1)),
          window(wizard, &runner) {
        runner.SetOwner(&window);
    }
    ~WizardWindow() { wizard.CloseConnections(); }

    void next() { QTest::mouseClick(window.Form().nextButton, Qt::LeftButton); }
    std::string page() { return wizard.Pages().CurrentPage(); }

    static std::unique_ptr<shell::TAppSession> Started(LinkWorld& world, data::TMessages& messages,
                                                       const shell::TCallerLink& caller) {
        auto session = world.start(caller.CallerValue, caller.CallerPath);
        session->Context().SetMessages(&messages);
        return session;
    }

    std::unique_ptr<shell::TAppSession> session;
    IdleCursor cursor;
    shell::TModuleLauncher launcher;
    ui::TQtWorkRunner runner;
    shell::TLinkWizard wizard;
    ui::TLinkMainWindow window;
};

}  // namespace karuneo::test
