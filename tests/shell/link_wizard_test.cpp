// The wizard's pages, checks, connection loop and finish on real data sets, with scripted answers.
#include "shell/link_wizard.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/cp932.h"
#include "data/messages.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "platform/output_path.h"
#include "shell/export_setup.h"
#include "support/link_world.h"
#include "support/scripted_messages.h"

namespace karuneo::shell {
namespace {

namespace fs = std::filesystem;
using admin::BooksKind;
using data::Answer;
using data::Buttons;
using data::DialogType;

struct IdleCursor final : TBusyCursor {
    bool busy = false;
    bool IsBusy() const override { return busy; }
    void SetBusy(bool b) override { busy = b; }
};

// Runs the work as the window's worker would, after the progress window's close was asked for.
struct StoppingRunner final : TWorkRunner {
    std::vector<std::string> captions;
    void Run(const TProgressText& text, TStopToken& stop, const std::function<void()>& work) override {
        captions.push_back(text.caption);
        if (text.caption == "連動データの作成中") stop.RequestStop();
        work();
    }
};

struct RecordingRunner final : TWorkRunner {
    std::vector<std::string> captions, texts;
    void Run(const TProgressText& text, TStopToken&, const std::function<void()>& work) override {
        captions.push_back(text.caption);
        texts.push_back(text.text);
        work();
    }
};

class LinkWizardTest : public ::testing::Test {
protected:
    void make(TCallerLink caller = {}, TWorkRunner* runner = nullptr) {
        session = world.start(caller.CallerValue, caller.CallerPath);
        session->Context().SetMessages(&messages);
        wizard = std::make_unique<TLinkWizard>(TLinkWizardDeps{session->DM(), session->Env(), session->Job(),
                                                               launcher, runner ? *runner : recording},
                                               caller, world.documents().string(), "/",
                                               EncodeDateOrZero(2025, 6, 1));
    }
    void TearDown() override {
        if (wizard) wizard->CloseConnections();
        wizard.reset();
        session.reset();
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& s : messages.shown) out.push_back(s.text);
        return out;
    }
    // The questions and the launcher's error, without the data module's own reports.
    std::vector<std::string> questions() const {
        std::vector<std::string> out;
        for (const auto& s : messages.shown)
            if (s.type == DialogType::Confirmation || s.text == kNoModuleInterfaceText) out.push_back(s.text);
        return out;
    }
    bool summaryHas(const std::string& line) const {
        const auto& s = wizard->Summary();
        return std::find(s.begin(), s.end(), line) != s.end();
    }
    // From "page1" to "page3" with the data set of `kind`.
    void toConditions(BooksKind kind) {
        ASSERT_TRUE(wizard->PreselectData(test::SharedDataSet(kind).string()));
        wizard->Next();
        ASSERT_FALSE(wizard->Next().close);
        ASSERT_EQ(wizard->Pages().CurrentPage(), "page3") << ::testing::PrintToString(texts());
    }

    test::LinkWorld world;
    test::ScriptedMessages messages{test::ScriptedMessages::Unscripted::EndTheQuestion};
    IdleCursor cursor;
    TModuleLauncher launcher{cursor, messages};
    RecordingRunner recording;
    std::unique_ptr<TAppSession> session;
    std::unique_ptr<TLinkWizard> wizard;
};

TEST_F(LinkWizardTest, PagesOfTheIncomeTaxKind) {
    make();
    EXPECT_EQ(wizard->Pages().Pages(),
              (std::vector<std::string>{"page1", "page2", "page3", "page4", "page5"}));
    EXPECT_EQ(wizard->Pages().CurrentPage(), "page1");
    EXPECT_EQ(wizard->ExitResult(), kExitFailed);
    EXPECT_TRUE(wizard->Conditions().breakdownVisible);
    EXPECT_FALSE(wizard->Conditions().breakdowns);
}

TEST_F(LinkWizardTest, NextBeforeAnyChoiceWarnsAndFocusesTheChoiceButton) {
    make();
    EXPECT_TRUE(wizard->Next().focusChooseButton) << "page2 shown with no data";
    const TWizardAction action = wizard->Next();
    EXPECT_TRUE(action.focusChooseButton);
    EXPECT_FALSE(action.close);
    EXPECT_EQ(wizard->Pages().CurrentPage(), "page2");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].type, DialogType::Warning);
    EXPECT_EQ(messages.shown[0].text, kNoDataChosenText);
}

TEST_F(LinkWizardTest, ACorporationsDataIsListedButNotTaken) {
    make();
    ASSERT_TRUE(wizard->PreselectData(test::SharedDataSet(BooksKind::Corporate).string()));
    ASSERT_FALSE(wizard->DataRows().empty());
    EXPECT_EQ(wizard->DataRows()[0].first, "データ区分");
    EXPECT_EQ(wizard->DataRows()[1].first, "会社名");
    wizard->Next();
    wizard->Next();
    EXPECT_EQ(wizard->Pages().CurrentPage(), "page2");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].type, DialogType::Warning);
    EXPECT_EQ(messages.shown[0].text, kNotIndividualText);
    EXPECT_FALSE(wizard->DataRows().empty()) << "the choice itself stands";
}

TEST_F(LinkWizardTest, GeneralDataToACreatedFileWithTheIncomeKindChosenLast) {
    make();
    toConditions(BooksKind::General);
    EXPECT_EQ(recording.captions.front(), "接続中");
    EXPECT_EQ(recording.texts.front(), "会計データに接続中です…");
    const auto& rows = wizard->DataRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].second, "個人／一般");
    EXPECT_EQ(rows[1].first, "データ名");
    EXPECT_EQ(rows[2].second, std::to_string(session->AccInfo().NENDO) + "期");
    EXPECT_EQ(rows[3].second, "2025/01/01 ～ 2025/12/31");

    TConditionsView& view = wizard->Conditions();
    EXPECT_EQ(view.label, "連動情報を指定してください。");
    EXPECT_FALSE(view.periodVisible);
    EXPECT_TRUE(view.incomeVisible);
    EXPECT_EQ(view.incomePlace, TGroupPlace::Period);
    EXPECT_FALSE(view.otherIncome);
    EXPECT_FALSE(view.taxEnabled);
    EXPECT_EQ(view.taxExclusive, session->AccInfo().TAXDEFUH == 1);
    EXPECT_EQ(view.breakdownCaption, "「給料賃金の内訳」を始めとした情報を含める");

    view.otherIncome = true;
    view.breakdowns = true;
    wizard->Next();
    EXPECT_EQ(wizard->Pages().CurrentPage(), "page4");
    wizard->OutputText = "a.xml";
    wizard->Next();
    EXPECT_EQ(wizard->Pages().CurrentPage(), "page5");
    const std::string out = (world.documents() / "a.xml").string();
    EXPECT_TRUE(summaryHas(" 所得種類      : その他所得用"));
    EXPECT_TRUE(summaryHas(" " + out));
    EXPECT_EQ(session->Job().SyotokuSyurui, 2);
    EXPECT_EQ(session->Job().OutputFile, out);

    // Back to the conditions, business income after all: the summary and the job follow.
    wizard->Back();
    wizard->Back();
    wizard->Conditions().otherIncome = false;
    wizard->Next();
    wizard->Next();
    EXPECT_TRUE(summaryHas(" 所得種類      : 営業所得用"));
    EXPECT_EQ(session->Job().SyotokuSyurui, 1);
    EXPECT_TRUE(session->Job().UtiwakeUmu);

    messages.shown.clear();
    const TWizardAction done = wizard->Next();
    EXPECT_TRUE(done.close);
    EXPECT_EQ(wizard->ExitResult(), kExitCreated);
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back().type, DialogType::Information);
    EXPECT_EQ(messages.shown.back().text, kCreatedText);
    EXPECT_EQ(recording.captions.back(), "連動データの作成中");
    const std::string xml = Cp932ToUtf8(test::ReadBytes(out), true);
    EXPECT_NE(xml.find("<SYOTOKUSYURUI>1</SYOTOKUSYURUI>"), std::string::npos);
}

TEST_F(LinkWizardTest, AgricultureShowsItsOwnBreakdownCaptionAndNoIncomeChoice) {
    make();
    toConditions(BooksKind::Agriculture);
    const TConditionsView& view = wizard->Conditions();
    EXPECT_FALSE(view.incomeVisible);
    EXPECT_FALSE(view.periodVisible);
    EXPECT_EQ(view.taxPlace, TGroupPlace::Period);
    EXPECT_EQ(view.breakdownPlace, TGroupPlace::Tax);
    EXPECT_EQ(view.breakdownCaption, "「収入金額の内訳」を始めとした情報を含める");
    EXPECT_EQ(session->Job().SyotokuSyurui, 4);
}

TEST_F(LinkWizardTest, OutputFileChecksKeepTheUserOnTheFilePage) {
    make();
    toConditions(BooksKind::General);
    wizard->Next();
    ASSERT_EQ(wizard->Pages().CurrentPage(), "page4");
    fs::create_directories(world.root() / "folder");
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {"", kNoOutputFileText},
        {"   ", kNoOutputFileText},
        {(world.root() / "folder").string() + "/", kNoOutputFileText},
        {(world.root() / "folder").string(), kNoOutputFileText},  // an existing folder
        {"/a.xml", platform::SystemRootWarningText("/")},
        {"/tmp/../b.xml", platform::SystemRootWarningText("/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        messages.shown.clear();
        wizard->OutputText = c.text;
        wizard->Next();
        EXPECT_EQ(wizard->Pages().CurrentPage(), "page4");
        EXPECT_EQ(wizard->Pages().NextCaption(), "次へ(&N) >");
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].type, DialogType::Warning);
        EXPECT_EQ(messages.shown[0].text, c.message);
    }
    // Then the check the command line makes too: nothing of the data set, no missing folder.
    const fs::path data = session->Env().DataPath;
    ASSERT_TRUE(fs::exists(data / "qxacc.fdb"));
    for (const fs::path& refused :
         {data / "qxacc.fdb", data / "new.xml", world.root() / "missing" / "a.xml"}) {
        SCOPED_TRACE(refused.string());
        messages.shown.clear();
        wizard->OutputText = refused.string();
        wizard->Next();
        EXPECT_EQ(wizard->Pages().CurrentPage(), "page4");
        const std::string reason = platform::CheckOutputPath(refused, data).reason;
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(texts(), (std::vector<std::string>{reason}));
    }
    wizard->OutputText = (world.root() / "folder" / "ok.xml").string();
    wizard->Next();
    EXPECT_EQ(wizard->Pages().CurrentPage(), "page5");
    EXPECT_EQ(wizard->Pages().NextCaption(), "完了(&F)");
}

TEST_F(LinkWizardTest, ACallersRunHasNoFilePageAndNoSuccessBox) {
    TCallerLink caller;
    caller.present = true;
    caller.CallerWindow = 12345;
    caller.CallerMessage = 1024;
    caller.CallerValue = 3;
    caller.CallerPath = (world.root() / "caller.xml").string();
    make(caller);
    EXPECT_FALSE(wizard->Pages().HasPage("page4"));
    toConditions(BooksKind::General);
    wizard->Next();
    EXPECT_EQ(wizard->Pages().CurrentPage(), "page5");
    EXPECT_FALSE(wizard->Summary().empty()) << "built when the conditions page is left";
    EXPECT_FALSE(summaryHas("【中間ﾌｧｲﾙ】"));
    messages.shown.clear();
    EXPECT_TRUE(wizard->Next().close);
    EXPECT_EQ(wizard->ExitResult(), kExitCreated);
    EXPECT_TRUE(messages.shown.empty()) << ::testing::PrintToString(texts());
    const std::string xml = Cp932ToUtf8(test::ReadBytes(caller.CallerPath), true);
    EXPECT_NE(xml.find("<FUNCTIONID>3</FUNCTIONID>"), std::string::npos);
}

TEST_F(LinkWizardTest, AStoppedRunKeepsTheWizardOpenAndMayFinishAgain) {
    StoppingRunner stopping;
    make({}, &stopping);
    toConditions(BooksKind::General);
    wizard->Next();
    const fs::path out = world.root() / "stopped.xml";
    wizard->OutputText = out.string();
    wizard->Next();
    messages.shown.clear();
    const TWizardAction action = wizard->Next();
    EXPECT_FALSE(action.close);
    EXPECT_EQ(wizard->ExitResult(), kExitCancelled);
    EXPECT_EQ(wizard->Pages().CurrentPage(), "page5");
    EXPECT_FALSE(fs::exists(out));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].type, DialogType::Information);
    EXPECT_EQ(messages.shown[0].text.rfind(kRunStoppedText, 0), 0u);

    // The stop request is reset for the next run.
    wizard.reset();
    session.reset();
    make();
    toConditions(BooksKind::General);
    wizard->Next();
    wizard->OutputText = out.string();
    wizard->Next();
    EXPECT_TRUE(wizard->Next().close);
    EXPECT_TRUE(fs::exists(out));
}

TEST_F(LinkWizardTest, ADatabaseLostBeforeTheFinishFailsTheRunWithoutAFile) {
    make();
    toConditions(BooksKind::General);
    wizard->Next();
    const fs::path out = world.root() / "lost.xml";
    wizard->OutputText = out.string();
    wizard->Next();
    // The connection goes away between the data page and the finish.
    session->DM().IBDatabaseDAT.forceClose();
    messages.shown.clear();
    EXPECT_TRUE(wizard->Next().close);
    EXPECT_EQ(wizard->ExitResult(), kExitFailed);
    EXPECT_FALSE(fs::exists(out));
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back().type, DialogType::Error);
    EXPECT_EQ(messages.shown.back().text, kCreateFailedText);
}

TEST_F(LinkWizardTest, AFolderWithoutDataAsksAndCancelEmptiesTheChoice) {
    make();
    const std::string missing = (world.root() / "nothing").string();
    messages.answer(Answer::Cancel);
    EXPECT_FALSE(wizard->PreselectData(missing));
    EXPECT_EQ(questions(), (std::vector<std::string>{kConnectFailedText}));
    EXPECT_EQ(messages.shown.back().buttons, Buttons::OkCancel);
    EXPECT_TRUE(session->Env().DataPath.empty());
    EXPECT_TRUE(wizard->DataRows().empty());

    // OK opens the selection again; without the selection dialog the choice falls back to the
    // folder before it, which fails again until the user cancels.
    messages.shown.clear();
    messages.answer(Answer::Ok);
    messages.answer(Answer::Cancel);
    EXPECT_FALSE(wizard->PreselectData(missing));
    EXPECT_EQ(questions(),
              (std::vector<std::string>{kConnectFailedText, kNoModuleInterfaceText, kConnectFailedText}));
    EXPECT_TRUE(session->Env().DataPath.empty());
}

// A copy of a shared data set, changed by one statement on its user database.
fs::path ChangedCopy(test::LinkWorld& world, BooksKind kind, const std::string& name,
                     const std::string& sql) {
    const fs::path copy = world.root() / name;
    fs::create_directories(copy);
    fs::copy(test::SharedDataSet(kind), copy, fs::copy_options::recursive);
    auto s = world.start();
    EXPECT_TRUE(s->DM().fnAccDatConnected("", copy.string(), false));
    db::Transaction tr(s->DM().IBDatabaseDAT);
    tr.start();
    db::Statement st(s->DM().IBDatabaseDAT, tr, sql);
    st.execute();
    tr.commit();
    s->DM().AccDatDisconnect(copy.string(), false);
    return copy;
}

TEST_F(LinkWizardTest, WarningsOfTheRunAreShownBeforeTheSuccessBox) {
    // A control character in the client's name: the file carries a blank in its place.
    const fs::path data = ChangedCopy(world, BooksKind::General, "control",
                                      "UPDATE ACCDEF1 SET SHOUGOU='山田' || ASCII_CHAR(1) || '商店'");
    make();
    ASSERT_TRUE(wizard->PreselectData(data.string()));
    wizard->Next();
    wizard->Next();
    wizard->Next();
    wizard->OutputText = (world.root() / "warned.xml").string();
    wizard->Next();
    messages.shown.clear();
    EXPECT_TRUE(wizard->Next().close);
    EXPECT_EQ(wizard->ExitResult(), kExitCreated);
    ASSERT_EQ(messages.shown.size(), 2u) << ::testing::PrintToString(texts());
    EXPECT_EQ(messages.shown[0].type, DialogType::Warning);
    EXPECT_EQ(messages.shown[0].text.rfind(kRunWarningsText, 0), 0u);
    EXPECT_NE(messages.shown[0].text.find("KOMONSAKINAME"), std::string::npos) << messages.shown[0].text;
    EXPECT_EQ(messages.shown[1].text, kCreatedText);
}

TEST_F(LinkWizardTest, AnOldDataVersionIsRefusedWithItsQuestion) {
    const fs::path old =
        ChangedCopy(world, BooksKind::General, "old", "UPDATE ACCVERSION SET MAJOR=7,MINOR1=9,MINOR2=9");
    make();
    messages.answer(Answer::Cancel);
    EXPECT_FALSE(wizard->PreselectData(old.string()));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, OldDataVersionText("8.0.0"));
    EXPECT_FALSE(wizard->DataSetOpen());
    EXPECT_TRUE(session->Env().DataPath.empty());
}

// A stand-in for the data selection dialog, registered under its module name: it answers as the
// test says and records its parameters.
struct SelectionScript {
    static inline std::vector<std::string> params;
    static inline int answer = 0;
    static inline std::string choose;
    static inline data::TSystemDef* env = nullptr;
};
struct ScriptedSelection final : TModule {
    void SetParams(const std::vector<std::string>& p) override { SelectionScript::params = p; }
    int ShowModule(bool) override {
        if (SelectionScript::answer == 1) SelectionScript::env->DataPath = SelectionScript::choose;
        return SelectionScript::answer;
    }
};
const TModuleClass kScriptedSelection{
    []() -> std::unique_ptr<TModule> { return std::make_unique<ScriptedSelection>(); }};

TEST_F(LinkWizardTest, TheSelectionDialogGetsItsParametersAndACancelKeepsThePreviousData) {
    make();
    launcher.RegisterModule(kScriptedSelection, kDataSelectionModule);
    SelectionScript::env = &session->Env();
    ASSERT_TRUE(wizard->PreselectData(test::SharedDataSet(BooksKind::General).string()));
    const auto before = wizard->DataRows();

    SelectionScript::answer = 0;
    EXPECT_FALSE(wizard->ChooseData());
    EXPECT_EQ(SelectionScript::params,
              (std::vector<std::string>{"SyoriType=3", "JyokenSet=1", "DataType=2", "CodeType=0",
                                        "DataVerMajor=8", "FormStyle=2"}));
    EXPECT_TRUE(wizard->DataSetOpen()) << "the data set chosen before is connected again";
    EXPECT_EQ(wizard->DataRows(), before);

    SelectionScript::answer = 1;
    SelectionScript::choose = test::SharedDataSet(BooksKind::RealEstate).string();
    EXPECT_TRUE(wizard->ChooseData());
    EXPECT_EQ(wizard->DataRows()[0].second, "個人／不動産");
    EXPECT_TRUE(messages.shown.empty()) << ::testing::PrintToString(texts());
}

TEST_F(LinkWizardTest, CancelAsksAndTheCloseBoxCancels) {
    make();
    messages.answer(Answer::No);
    EXPECT_FALSE(wizard->Cancel().close);
    EXPECT_EQ(wizard->ExitResult(), kExitFailed);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].type, DialogType::Information);
    EXPECT_EQ(messages.shown[0].buttons, Buttons::YesNo);
    EXPECT_EQ(messages.shown[0].text, kCancelQuestionText);
    messages.answer(Answer::Yes);
    EXPECT_TRUE(wizard->Cancel().close);
    EXPECT_EQ(wizard->ExitResult(), kExitCancelled);

    make();
    EXPECT_TRUE(wizard->CloseBox().close);
    EXPECT_EQ(wizard->ExitResult(), kExitCancelled);
}

}  // namespace
}  // namespace karuneo::shell
