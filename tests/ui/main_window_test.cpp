// The real main window walked with the mouse from "page1" to a created file, on a data set made
// by the same code as karuneo-admin; the file equals karuneo-export's for the same choices.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <cstdio>

#include "support/scripted_messages.h"
#include "ui/link_app.h"
#include "ui_helpers.h"
#include "ui_main_window.h"

namespace karuneo::ui {
namespace {

namespace fs = std::filesystem;
using test::WaitFor;

// Runs the exporter through the shell, with stderr merged into stdout, and appends everything to
// output. It returns the exit code, or -1 when the pipe cannot be opened or a signal ended the
// program. The arguments are pasted into the command as they are, so callers quote paths
// themselves.
int RunExportProgram(const std::string& args, std::string* output) {
    const std::string cmd = "'" KARUNEO_BINARY_DIR "/karuneo-export' " + args + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return -1;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, pipe)) output->append(buf, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Walks pages 1 to 5 with Next, choosing other income and breakdowns on page 3, then finishes. The
// written file is then compared byte for byte with the exporter's output for the matching flags.
TEST(MainWindow, WalkToACreatedFileEqualToTheCommandLineExport) {
    test::LinkWorld world;
    test::ScriptedMessages messages;
    test::WizardWindow w(world, messages);
    Ui::LinkMainWindow& form = w.window.Form();
    w.window.show();
    ASSERT_EQ(w.window.size(), QSize(677, 439));
    EXPECT_EQ(form.Wizard1->currentWidget()->objectName(), "page1");
    EXPECT_FALSE(form.backButton->isVisible());
    EXPECT_EQ(form.nextButton->text(), "次へ(&N) >");

    const fs::path data = test::SharedDataSet(admin::BooksKind::General);
    // Gives the window its data folder directly, so Next can leave page 1 without the file
    // chooser.
    w.window.Preselect(QString::fromStdString(data.string()));
    w.next();
    ASSERT_EQ(form.Wizard1->currentWidget()->objectName(), "page2");
    ASSERT_EQ(form.dataList->topLevelItemCount(), 4);
    EXPECT_EQ(form.dataList->topLevelItem(0)->text(1), "個人／一般");
    EXPECT_TRUE(form.backButton->isVisible());

    w.next();
    ASSERT_EQ(form.Wizard1->currentWidget()->objectName(), "page3");
    EXPECT_TRUE(form.incomeGroup->isVisible());
    EXPECT_FALSE(form.periodGroup->isVisible());
    EXPECT_EQ(form.incomeGroup->pos(), QPoint(30, 44)) << "in the place of the period";
    EXPECT_FALSE(form.taxGroup->isEnabled());
    // The page-3 choices must match "--income-kind other --breakdowns" below, or the two files
    // would differ.
    QTest::mouseClick(form.otherIncome, Qt::LeftButton);
    form.breakdownCheck->setChecked(true);

    w.next();
    ASSERT_EQ(form.Wizard1->currentWidget()->objectName(), "page4");
    const fs::path out = world.root() / "wizard.xml";
    form.outputEdit->setText(QString::fromStdString(out.string()));
    w.next();
    ASSERT_EQ(form.Wizard1->currentWidget()->objectName(), "page5");
    EXPECT_EQ(form.nextButton->text(), "完了(&F)");
    const QString summary = form.summaryText->toPlainText();
    EXPECT_TRUE(summary.contains(" 所得種類      : その他所得用")) << summary.toStdString();
    EXPECT_TRUE(summary.contains(" " + QString::fromStdString(out.string()))) << summary.toStdString();

    w.next();
    // Finishing writes the file and closes the window. WaitFor turns the event loop until the
    // window is hidden.
    ASSERT_TRUE(WaitFor([&] { return !w.window.isVisible(); })) << "a created run closes the window";
    EXPECT_EQ(w.wizard.ExitResult(), shell::kExitCreated);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back().text, shell::kCreatedText);

    // The program closes the data set as it ends; then the command-line program with the same
    // choices writes the same bytes.
    w.wizard.CloseConnections();
    const fs::path batch = world.root() / "batch.xml";
    std::string log;
    ASSERT_EQ(RunExportProgram("--data '" + data.string() + "' --out '" + batch.string() +
                                   "' --income-kind other --breakdowns",
                               &log),
              0)
        << log;
    const std::string wizardBytes = test::ReadBytes(out);
    ASSERT_FALSE(wizardBytes.empty());
    // Checking that the file is not empty first keeps two empty files from counting as equal.
    EXPECT_TRUE(wizardBytes == test::ReadBytes(batch)) << "the wizard's file differs from karuneo-export's";
}

// The first Next without a preselected folder stays on page1 and shows the no-data message. The
// second Next therefore leaves the page name at page2 only if the message was answered, and
// exactly one message must have been shown. Closing the window afterwards counts as a cancel.
TEST(MainWindow, NextWithoutDataFocusesTheChoiceButtonAndTheCloseBoxCancels) {
    test::LinkWorld world;
    test::ScriptedMessages messages;
    test::WizardWindow w(world, messages);
    w.window.show();
    // Focus is given only within the active window, so the window is activated before the focus
    // check.
    QApplication::setActiveWindow(&w.window);
    w.next();
    w.next();
    EXPECT_EQ(w.page(), "page2");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, shell::kNoDataChosenText);
    EXPECT_TRUE(WaitFor([&] { return w.window.Form().chooseButton->hasFocus(); }, 2000));
    w.window.close();
    EXPECT_EQ(w.wizard.ExitResult(), shell::kExitCancelled);
}

// A caller link that names a window gets no post on a non-X11 platform, and the returned line says
// why. An empty link yields an empty line.
TEST(MainWindow, NothingIsPostedOffX11) {
    shell::TCallerLink caller;
    caller.present = true;
    caller.CallerWindow = 77;
    const std::string line = PostResultToCaller(caller, 0);
    EXPECT_NE(line.find("\"offscreen\", not X11"), std::string::npos) << line;
    EXPECT_EQ(PostResultToCaller({}, 0), "");
}

}  // namespace
}  // namespace karuneo::ui
