/*
 * Runs karuneo-link from its command line to the moment it hands its result back. The arguments
 * are parsed twice: once from the raw argv, so that --help and --version are answered without
 * opening a display, and again after QApplication has taken out its own options, when errors are
 * reported. After that come the instance guard and the session, whose start-up stops end the run,
 * and then the wizard and its window for as long as the event loop runs. The wizard's result is
 * posted to a calling window, and the process exit code is 0 once the window has opened.
 */
#include "ui/link_app.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <filesystem>
#include <iostream>

#include "core/date.h"
#include "db/database.h"
#include "platform/caller_link.h"
#include "platform/folders.h"
#include "shell/app_session.h"
#include "shell/instance_guard.h"
#include "shell/link_wizard.h"
#include "ui/main_window.h"
#include "ui/qt_messages.h"
#include "ui/qt_runner.h"

namespace karuneo::ui {

namespace fs = std::filesystem;

const char* const kLinkUsage =
    "usage: karuneo-link [--data FOLDER] [WINDOW,MESSAGE,VALUE[,FILE]]\n"
    "\n"
    "The wizard that writes the intermediate file of one client data set for the tax-return\n"
    "application.\n"
    "  --data FOLDER  choose the client data set in FOLDER before the window opens, as a choice\n"
    "                 from the data selection would (its user database is opened with the\n"
    "                 embedded engine)\n"
    "  WINDOW,MESSAGE,VALUE[,FILE]\n"
    "                 started by a calling program: its X11 window id, the message number it\n"
    "                 wants back, the function value and the intermediate file to write. The\n"
    "                 wizard then has no file page, and when it closes the caller's window gets a\n"
    "                 _KARUNEO_POST_MESSAGE client message with data.l[0] = MESSAGE,\n"
    "                 data.l[1] = VALUE and data.l[2] = the result: 0 created, 1 cancelled,\n"
    "                 2 failed or not finished.\n"
    "  --help, --version\n"
    "The process exit code is 0 unless the program could not start; the result goes to the caller.\n";

namespace {

void log(const std::string& line) { std::cerr << "karuneo-link: " << line << "\n"; }

// The day is taken from the system clock floored to whole days, so it is the UTC date, not the
// local one.
Date today() {
    const auto now = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const std::chrono::year_month_day ymd{now};
    return EncodeDateOrZero(int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
}

// Messages before the main window exists, in a box and in the log.
void stopWith(TQtMessages& messages, data::DialogType type, const std::string& text,
              const std::string& hint) {
    // The log gets the text with its line breaks already normalized, the same text the box shows.
    log(TQtMessages::BoxText(text).toStdString());
    if (!hint.empty()) log(hint);
    messages.show(type, text, data::Buttons::Ok);
}

}  // namespace

std::string PostResultToCaller(const shell::TCallerLink& caller, int exitResult) {
    // With no caller on the command line the empty line tells the caller of this function that
    // there is nothing to log.
    if (!caller.present) return {};
    const QString platform = QGuiApplication::platformName();
    // Client messages exist only under X11, so any other platform gets a log line in place of a
    // post.
    if (platform != QLatin1String("xcb")) {
        return "the window system is \"" + platform.toStdString() +
               "\", not X11: the result is not posted to window " + std::to_string(caller.CallerWindow);
    }
    const platform::TCallerPostResult r =
        platform::PostToCaller({caller.CallerWindow, caller.CallerMessage, caller.CallerValue, exitResult});
    return r.log;
}

int RunLinkProgram(int argc, char** argv) {
    // Options that need no window are answered before one is opened.
    std::vector<std::string> args(argv + 1, argv + argc);
    // Parse errors are not reported here, because Qt's own options are still in the list. Only the
    // help and version flags are used from this first pass.
    const shell::TLinkCommandLine early = shell::ParseLinkCommandLine(args);
    if (early.help) {
        std::cout << kLinkUsage;
        return 0;
    }
    if (early.version) {
        std::cout << "karuneo-link " << KARUNEO_VERSION << "\n"
                  << "Firebird client " << db::ClientLibraryVersion() << "\n"
                  << "Qt " << qVersion() << "\n";
        return 0;
    }

    // QApplication is created after the early answers, so --help works where no display can be
    // opened.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("連動ﾃﾞｰﾀの作成"));
    // The program speaks Japanese whatever the locale: Qt's own dialogs too, when their texts are
    // installed.
    QTranslator qtTexts;
    // The translator is installed only when its texts load. Otherwise Qt's dialogs keep their
    // built-in language.
    if (qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    TQtMessages messages;

    // The guard lives until the function returns. A refusal is shown as information, and the run
    // ends with exit code 1.
    shell::TInstanceGuard guard = shell::AcquireInstance();
    if (!guard) {
        stopWith(messages, data::DialogType::Information, guard.refusal, "");
        return 1;
    }
    // Qt has taken its own options out of the arguments by now.
    std::vector<std::string> rest;
    const QStringList qtArgs = QCoreApplication::arguments();
    // Index 0 is the program name and is skipped, as it was in the first parse.
    for (qsizetype i = 1; i < qtArgs.size(); ++i) rest.push_back(qtArgs[i].toStdString());
    const shell::TLinkCommandLine cmd = shell::ParseLinkCommandLine(rest);
    if (!cmd.error.empty()) {
        stopWith(messages, data::DialogType::Error, cmd.error, "");
        return 64;
    }

    // The session is optional because its constructor may throw EStartupStop, and there has to be
    // a value to test once the try block has ended.
    std::optional<shell::TAppSession> session;
    try {
        session.emplace(platform::ExecutableDir() / "karuneo-link", cmd.caller.CallerValue,
                        cmd.caller.CallerPath);
    } catch (const shell::EStartupStop& stop) {
        stopWith(messages, data::DialogType::Error, stop.what(), stop.Hint());
        // The caller still hears that nothing was made.
        if (const std::string line = PostResultToCaller(cmd.caller, shell::kExitFailed); !line.empty())
            log(line);
        return 1;
    }
    // From here on every message of the run goes through the window's boxes.
    session->Context().SetMessages(&messages);
    std::string documentDir = platform::DocumentsDir().string();
    // When no documents folder is known, the save dialog starts beside the executable.
    if (documentDir.empty()) documentDir = platform::ExecutableDir().string();

    TQtBusyCursor cursor;
    shell::TModuleLauncher launcher(cursor, messages);
    // The data selection dialog ("QvDataSenkaku") and the shared-server modules are not part of
    // this program yet, so no module is registered: the launcher answers with its interface error.
    TQtWorkRunner runner(QString::fromStdString((platform::ExecutableDir() / "progress.gif").string()));
    // The value stays "failed" unless the wizard block below runs to its end.
    int exitResult = shell::kExitFailed;
    {
        // The block bounds the lifetimes: the window, which holds a reference to the wizard, is
        // destroyed before the wizard, and both are gone before the result is posted.
        shell::TLinkWizard wizard({session->DM(), session->Env(), session->Job(), launcher, runner},
                                  cmd.caller, documentDir, platform::SystemDriveRoot().string(), today());
        TLinkMainWindow window(wizard, &runner);
        const QString caption = QString::fromStdString(session->Job().Caption);
        window.setWindowTitle(caption);
        messages.SetTitle(caption);
        messages.SetMainWindow(&window);
        runner.SetOwner(&window);
        if (QScreen* screen = QGuiApplication::primaryScreen())
            window.move(screen->availableGeometry().center() - window.rect().center());
        window.show();
        if (!cmd.dataFolder.empty()) {
            const QString folder = QString::fromStdString(cmd.dataFolder);
            // The zero-delay timer runs Preselect on the first pass of the event loop, after
            // show(), so any message it raises can stand over a visible window.
            QTimer::singleShot(0, &window, [&window, folder] { window.Preselect(folder); });
        }
        app.exec();
        // The box parent is cleared before the window is destroyed, so messages from the shutdown
        // steps that follow open without a parent.
        messages.SetMainWindow(nullptr);
        wizard.CloseConnections();
        exitResult = wizard.ExitResult();
    }
    // The result goes to the caller only after the window has closed. The exit code stays 0
    // whatever the wizard produced.
    if (const std::string line = PostResultToCaller(cmd.caller, exitResult); !line.empty()) log(line);
    return 0;
}

}  // namespace karuneo::ui
