/*
 * Checks the export job from end to end in a scratch world built by ExportWorld. It covers how a
 * kind code maps to its settings section and selection kind, and what a new job derives about
 * folders and the installed product. It also covers how the per-kind settings file is read when a
 * job is built and written on an explicit save or on destruction. The rest follows how RunExport
 * turns the job's body into an output file, or into a stopped or failed result. RunExportTest
 * shares one world, one scripted message recorder and one output path, so loops clear the recorded
 * messages before each case.
 */
#include "export/com_data_export.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>

#include "core/cp932.h"
#include "core/ini_file.h"
#include "platform/output_path.h"
#include "support/export_job_fixture.h"
#include "support/files.h"
#include "support/xml_reader.h"

namespace karuneo::exporting {
namespace {

namespace fs = std::filesystem;
using karuneo::test::ReadBytes;
using testing::ExportWorld;

// The mapping is case sensitive: the lowercase "st" and the unknown "XX" both give an empty
// section and selection kind 1, the same selection kind as most corporate kinds.
TEST(ExportKinds, SectionsAndSelectionKinds) {
    struct Case {
        const char* kind;
        const char* section;
        int selection;
    } cases[] = {
        {"ST", "SYOTOKUZEI", 2},
        {"ST_G", "SYOTOKUZEI_G", 2},
        {"SY", "SYOUHIZEI", 0},
        {"HJ", "HOJINZEI", 1},
        {"HJ_G", "HOJINZEI_G", 1},
        {"UG", "UTIWAKESYO", 1},
        {"UG_G", "GAIKYOUSYO", 1},
        {"RC", "RENKETUNOUZEI", 1},
        {"RC_G", "RENKETUNOUZEI_G", 1},
        {"st", "", 1},
        {"XX", "", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KaruneoIniSection(c.kind), c.section) << c.kind;
        EXPECT_EQ(SelectionKindOf(c.kind), c.selection) << c.kind;
    }
}

// makeJob(0, "") gives the income-tax kind ST with FunctionId 1, not 0. The data folder joins the
// world's data root with the default home folder, and the settings folder below it is created
// during construction.
TEST(ExportJobConstruction, IdentityFoldersAndInstalledProduct) {
    ExportWorld world;
    auto job = world.makeJob(0, "");
    EXPECT_EQ(job->ProgramFileName, "KARUNEO-LINK");
    EXPECT_EQ(job->ProgramDir, (world.root() / "bin").string());
    EXPECT_EQ(job->DataDir, (world.dataRoot() / DefaultAppInfo().Zaimu.HomeDir).string());
    EXPECT_EQ(job->IniDir, (fs::path(job->DataDir) / "ini").string());
    EXPECT_TRUE(fs::is_directory(job->IniDir));
    // The last of the two sub-keys that contain the product word and "08".
    EXPECT_EQ(job->ProductName, "QUILLEX 8 Pro");
    EXPECT_EQ(job->ProductVersion, "8.2.1");
    // The caption joins the kind's own label with the product name read from the registry, so it
    // changes if the chosen registry sub-key changes.
    EXPECT_EQ(job->Caption, "所得税のカルネオ from QUILLEX 8 Pro");
    EXPECT_EQ(job->KindCode, "ST");
    EXPECT_EQ(job->GyoumuPrefix, "ST14");
    EXPECT_EQ(job->FunctionId, 1);
    EXPECT_EQ(job->SelectionKind, 2);
    EXPECT_EQ(job->ClosingDay, 99);
    EXPECT_EQ(job->RequiredVersion, "8.0.0");
}

// A missing registry file gives an empty product name and version rather than an error, and the
// given function value still reaches FunctionId.
TEST(ExportJobConstruction, MissingRegistryGivesEmptyProduct) {
    ExportWorld world;
    fs::remove(world.registryFile());
    auto job = world.makeJob(3, "/x/a.xml");
    EXPECT_EQ(job->ProductName, "");
    EXPECT_EQ(job->ProductVersion, "");
    EXPECT_EQ(job->FunctionId, 3);
}

// With function value 0 the output path comes from the settings file, and on a first run that
// entry is empty, so the command-line path is dropped. The first block's edits are saved by the
// destructor and read back by the second block. The third block, with function value 7, keeps its
// own path and still saves the client name.
TEST(KaruneoIni, RoundTripAndTheFunctionValueRuleForTheOutputFile) {
    ExportWorld world;
    fs::path ini;
    {
        auto job = world.makeJob(0, "/given/on/command/line.xml");
        EXPECT_EQ(job->OutputFile, "") << "function value 0: the remembered (empty) file replaces the path";
        job->KomonsakiName = "山田商店 A&B";
        job->TargetDataWord = "word";
        job->OutputFile = "/home/u/書類/out.xml";
        ini = job->KaruneoIniPath();
    }  // destruction saves
    IniFile file(ini);
    EXPECT_EQ(file.readString("SYOTOKUZEI", "KOMONSAKI"), "山田商店 A&B");
    EXPECT_EQ(file.readString("SYOTOKUZEI", "DATA"), "word");
    EXPECT_EQ(file.readString("SYOTOKUZEI", "EXPORTFILE"), "/home/u/書類/out.xml");
    // Searching the raw bytes for the CP932 encoding of the name shows the file is stored in that
    // encoding and not in UTF-8.
    EXPECT_NE(ReadBytes(ini).find(Utf8ToCp932("山田商店")), std::string::npos) << "Karuneo.ini is CP932";

    {
        auto job = world.makeJob(0, "/ignored.xml");
        EXPECT_EQ(job->KomonsakiName, "山田商店 A&B");
        EXPECT_EQ(job->TargetDataWord, "word");
        EXPECT_EQ(job->OutputFile, "/home/u/書類/out.xml");
    }
    {
        // A caller with a function value names the file: it is neither read nor written.
        auto job = world.makeJob(7, "/x/a.xml");
        EXPECT_EQ(job->FunctionId, 7);
        EXPECT_EQ(job->OutputFile, "/x/a.xml");
        EXPECT_EQ(job->KomonsakiName, "山田商店 A&B");
        job->KomonsakiName = "次の顧問先";
    }
    // EXPORTFILE keeps the first job's path although the function-7 job used another one, while
    // KOMONSAKI took that job's new name.
    EXPECT_EQ(file.readString("SYOTOKUZEI", "EXPORTFILE"), "/home/u/書類/out.xml");
    EXPECT_EQ(file.readString("SYOTOKUZEI", "KOMONSAKI"), "次の顧問先");
}

// An unknown kind has no section, so an explicit save creates no file at all. Restoring ST before
// the job goes out of scope lets the destructor save without trouble.
TEST(KaruneoIni, KindOutsideTheFamilyReadsAndWritesNothing) {
    ExportWorld world;
    auto job = world.makeJob(0, "");
    job->KindCode = "XX";
    job->KomonsakiName = "x";
    job->SaveTargetSettings();
    EXPECT_FALSE(fs::exists(job->KaruneoIniPath()));
    job->KindCode = "ST";  // the destructor then writes the income-tax section
}

// One value that CP932 cannot hold makes the save throw and name only that key. The other keys are
// still written: KOMONSAKI changes, and DATA keeps the first job's word.
TEST(KaruneoIni, AValueTheFileCannotHoldCostsOnlyItsOwnKey) {
    ExportWorld world;
    fs::path ini;
    {
        auto job = world.makeJob(0, "");
        job->KomonsakiName = "山田商店";
        job->TargetDataWord = "word";
        job->OutputFile = "/home/u/out.xml";
        ini = job->KaruneoIniPath();
    }
    {
        auto job = world.makeJob(0, "");
        job->KomonsakiName = "佐藤商店";
        job->OutputFile = "/home/u/\xF0\x9F\x98\x80/out.xml";  // no Shift_JIS form
        try {
            job->SaveTargetSettings();
            ADD_FAILURE() << "a lost key is not reported";
        } catch (const EIniFileError& e) {
            EXPECT_NE(std::string(e.what()).find("EXPORTFILE"), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find("KOMONSAKI"), std::string::npos) << e.what();
        }
        // Putting back a writable path lets the destructor's save succeed, which is why EXPORTFILE
        // ends as this plain path.
        job->OutputFile = "/home/u/out.xml";
    }
    IniFile file(ini);
    EXPECT_EQ(file.readString("SYOTOKUZEI", "KOMONSAKI"), "佐藤商店");
    EXPECT_EQ(file.readString("SYOTOKUZEI", "DATA"), "word");
    EXPECT_EQ(file.readString("SYOTOKUZEI", "EXPORTFILE"), "/home/u/out.xml");
}

// Keeps each stage name passed to Step in call order and counts StopAnimation calls, so a case can
// tell how far a run got and whether the animation was stopped.
class RecordingProgress : public TExportProgress {
public:
    void Step(std::string_view stage) override { steps.emplace_back(stage); }
    void StopAnimation() override { ++stops; }
    std::vector<std::string> steps;
    int stops = 0;
};

// world_ is declared first on purpose: members are built in declaration order, and both messages_
// and out_ read from world_ when they are built.
class RunExportTest : public ::testing::Test {
protected:
    ExportWorld world_;
    test::ScriptedMessages messages_{world_.context()};
    fs::path out_ = world_.root() / "out.xml";
};

// RunExport writes SYSTEM and BASIC, calls body once to add the kind's part, and saves as
// Shift_JIS. "saving" is the last stage it reports, and a clean run shows no message and leaves
// the animation running.
TEST_F(RunExportTest, CreatedFileHasEnvelopeThenBody) {
    auto job = world_.makeJob(7, out_.string());
    job->FunctionId = 1;  // a function value outside 1-4 would fail the envelope
    job->body = [](TXmlSaveDoc& doc) { doc.AddValue(doc.AddGroup(nullptr, "DATA"), "V", "1"); };
    RecordingProgress progress;
    EXPECT_EQ(job->RunExport(&progress), kExportCreated);
    EXPECT_EQ(job->bodyCalls, 1);
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(progress.stops, 0);
    EXPECT_EQ(progress.steps.back(), "saving");
    auto doc = test::ReadXmlFile(out_);
    EXPECT_EQ(doc.declaration, "version=\"1.0\" encoding=\"Shift_JIS\"");
    EXPECT_EQ(doc.root.name, "REPORT");
    EXPECT_EQ(doc.root.childNames(), (std::vector<std::string>{"SYSTEM", "BASIC", "DATA"}));
    EXPECT_EQ(doc.root.textAt("DATA/V"), "1");
}

// Each EDataExportError code ends the run with no file. Codes 6 and 16 give a stopped result with
// an information box, and 1, 2 and 7 give a failed result with an error box. The one box shows the
// message, then the detail, each followed by a carriage return, and the job keeps the code and
// detail for later queries.
TEST_F(RunExportTest, ExportErrorsStopOrFailWithoutAFile) {
    struct Case {
        int code;
        int result;
        data::DialogType box;
    } cases[] = {
        {6, kExportStopped, data::DialogType::Information},
        {16, kExportStopped, data::DialogType::Information},
        {1, kExportFailed, data::DialogType::Error},
        {2, kExportFailed, data::DialogType::Error},
        {7, kExportFailed, data::DialogType::Error},
    };
    for (const auto& c : cases) {
        messages_.shown.clear();
        auto job = world_.makeJob(1, out_.string());
        // The group is added before the throw, so a partly built document is also thrown away and
        // not saved.
        job->body = [&](TXmlSaveDoc& doc) {
            doc.AddGroup(nullptr, "DATA");
            throw EDataExportError("止めました。", "詳細", c.code);
        };
        RecordingProgress progress;
        EXPECT_EQ(job->RunExport(&progress), c.result) << c.code;
        EXPECT_FALSE(fs::exists(out_)) << c.code;
        EXPECT_EQ(progress.stops, 1) << c.code;
        ASSERT_EQ(messages_.shown.size(), 1u) << c.code;
        EXPECT_EQ(messages_.shown[0].type, c.box) << c.code;
        EXPECT_EQ(messages_.shown[0].text, "止めました。\r詳細\r");
        EXPECT_EQ(job->LastErrorCode(), c.code);
        EXPECT_EQ(job->LastErrorDetail(), "詳細");
    }
}

// A failure its source has already shown (a reader's database error report), and an error shown
// by a step that went on: either way the document may hold values that are not the books', so the
// run fails, no second box repeats the fault, and the earlier file stays.
TEST_F(RunExportTest, AFailureShownOnTheWayFailsTheRunAndKeepsThePreviousFile) {
    struct Case {
        const char* name;
        std::function<void(TXmlSaveDoc&)> body;
        std::string lastError;
    } cases[] = {
        {"reported failure",
         [this](TXmlSaveDoc&) {
             world_.context().Messages().error("読めませんでした。\r[詳細情報]");
             throw EDataExportError("読めませんでした。", "理由", 4, true);
         },
         "読めませんでした。"},
        {"error shown, step went on",
         [this](TXmlSaveDoc& doc) {
             world_.context().Messages().error("設定を読めませんでした。\r既定値で続けます。");
             doc.AddGroup(nullptr, "DATA");
         },
         "設定を読めませんでした。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writing a marker first lets each case check, byte for byte, that the earlier file was
        // not replaced.
        std::ofstream(out_, std::ios::binary) << "previous";
        messages_.shown.clear();
        auto job = world_.makeJob(1, out_.string());
        job->body = c.body;
        EXPECT_EQ(job->RunExport(), kExportFailed);
        EXPECT_EQ(ReadBytes(out_), "previous");
        // Exactly one box: the one the body showed itself, with no second box added by the run.
        ASSERT_EQ(messages_.shown.size(), 1u);
        EXPECT_EQ(messages_.shown[0].type, data::DialogType::Error);
        EXPECT_EQ(job->LastErrorMessage(), c.lastError);
        EXPECT_NE(job->LastErrorCode(), 0);
    }
    // A failure marked reported whose report showed nothing is shown by the run itself.
    messages_.shown.clear();
    auto silent = world_.makeJob(1, out_.string());
    silent->body = [](TXmlSaveDoc&) {
        throw EDataExportError("接続が切れました。", "再接続しました。", 4, true);
    };
    EXPECT_EQ(silent->RunExport(), kExportFailed);
    ASSERT_EQ(messages_.shown.size(), 1u);
    // The run's own box is built from the exception's message and detail, in the same format as
    // unreported errors.
    EXPECT_EQ(messages_.shown[0].text, "接続が切れました。\r再接続しました。\r");
    EXPECT_EQ(ReadBytes(out_), "previous");

    // Warnings and information on the way do not fail a run.
    auto job = world_.makeJob(1, out_.string());
    job->body = [this](TXmlSaveDoc& doc) {
        world_.context().Messages().warning("注意");
        doc.AddGroup(nullptr, "DATA");
    };
    EXPECT_EQ(job->RunExport(), kExportCreated);
}

// An exception of any other type passes out of RunExport unchanged: no box is shown and the
// earlier file stays as it was.
TEST_F(RunExportTest, OtherErrorsPropagateAndKeepThePreviousFile) {
    std::ofstream(out_, std::ios::binary) << "previous";
    auto job = world_.makeJob(1, out_.string());
    job->body = [](TXmlSaveDoc&) { throw std::runtime_error("disk on fire"); };
    EXPECT_THROW((void)job->RunExport(), std::runtime_error);
    EXPECT_EQ(ReadBytes(out_), "previous");
    EXPECT_TRUE(messages_.shown.empty());
}

// The failure comes at save time, after the body has already run once. The error text names the
// path, and the missing folder is not created to make the save succeed.
TEST_F(RunExportTest, UnwritableOutputPropagatesAFileError) {
    auto job = world_.makeJob(1, (world_.root() / "no-such-folder" / "out.xml").string());
    try {
        (void)job->RunExport();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no-such-folder"), std::string::npos) << e.what();
    }
    EXPECT_EQ(job->bodyCalls, 1);
    EXPECT_FALSE(fs::exists(world_.root() / "no-such-folder"));
}

// What the output path names may change while the books are read: it is checked again right
// before the save, and a path that has become dangerous is refused with the old file untouched.
TEST_F(RunExportTest, ThePathIsCheckedAgainJustBeforeTheSave) {
    const fs::path data = world_.root() / "data";
    fs::create_directories(data);
    std::ofstream(data / "qxacc.ini", std::ios::binary) << "[DATASTS]";
    auto job = world_.makeJob(1, out_.string());
    job->DataPath = data.string();
    job->body = [&](TXmlSaveDoc& doc) {
        doc.AddGroup(nullptr, "DATA");
        // The link is made after the body starts, so the check at the start of the run cannot see
        // it, and only the check made just before saving can.
        fs::create_symlink(data / "qxacc.ini", out_);
    };
    try {
        (void)job->RunExport();
        ADD_FAILURE() << "the information file was replaced";
    } catch (const platform::EOutputPathRefused& e) {
        // The link points to a file inside DataPath, so the refusal reports InDataFolder.
        EXPECT_EQ(e.Check().problem, platform::TOutputPathProblem::InDataFolder);
    }
    EXPECT_EQ(ReadBytes(data / "qxacc.ini"), "[DATASTS]");
    // The refused save leaves the link itself in place; it does not remove it.
    EXPECT_TRUE(fs::is_symlink(out_));
}

// A stop asked for from outside the run (a signal, the progress window) ends it at the next safe
// point as stopped: no message, no file, the earlier file kept.
TEST_F(RunExportTest, ARequestedStopEndsTheRunWithoutWriting) {
    std::ofstream(out_, std::ios::binary) << "previous";
    TStopToken stop;
    auto job = world_.makeJob(1, out_.string());
    job->body = [&](TXmlSaveDoc& doc) {
        doc.AddGroup(nullptr, "DATA");
        stop.RequestStop(SIGTERM);
    };
    RecordingProgress progress;
    // The stop is noticed after the body returns. The three build stages were reported, but saving
    // was not, and no error code is stored because a requested stop is not an error.
    EXPECT_EQ(job->RunExport(&progress, &stop), kExportStopped);
    EXPECT_EQ(job->bodyCalls, 1);
    EXPECT_EQ(progress.stops, 1);
    EXPECT_EQ(progress.steps, (std::vector<std::string>{"SYSTEM", "BASIC", "DATA"}))
        << "never reached saving";
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(job->LastErrorCode(), 0);
    EXPECT_EQ(ReadBytes(out_), "previous");

    // Asked for before the run: the body is not even started. A reset token lets it run again.
    EXPECT_EQ(job->RunExport(&progress, &stop), kExportStopped);
    EXPECT_EQ(job->bodyCalls, 1);
    stop.Reset();
    // A null body adds no kind part, and that is still enough for a run that creates the file.
    job->body = nullptr;
    EXPECT_EQ(job->RunExport(&progress, &stop), kExportCreated);
    EXPECT_NE(ReadBytes(out_), "previous");
}

// After code 16 stops a run, the next run on the same job clears the stored code and writes the
// file, so nothing from the stopped run carries over.
TEST_F(RunExportTest, StoppedRunCanRunAgain) {
    auto job = world_.makeJob(1, out_.string());
    job->body = [](TXmlSaveDoc&) { throw EDataExportError("m", "d", 16); };
    EXPECT_EQ(job->RunExport(), kExportStopped);
    job->body = nullptr;
    EXPECT_EQ(job->RunExport(), kExportCreated);
    EXPECT_EQ(job->LastErrorCode(), 0);
    EXPECT_TRUE(fs::exists(out_));
}

}  // namespace
}  // namespace karuneo::exporting
