#include "shell/module_launcher.h"

#include <gtest/gtest.h>

#include "support/scripted_messages.h"

namespace karuneo::shell {
namespace {

struct FakeCursor final : TBusyCursor {
    bool busy = false;
    int changes = 0;
    bool IsBusy() const override { return busy; }
    void SetBusy(bool b) override {
        busy = b;
        ++changes;
    }
};

// A module that records what it was given and answers 5 modally, 7 otherwise.
struct Recorded {
    static inline std::vector<std::string> params;
    static inline std::vector<bool> shows;
    static inline bool busyWhileShown = false;
    static inline FakeCursor* cursor = nullptr;
};

struct RecordingModule final : TModule {
    void SetParams(const std::vector<std::string>& p) override { Recorded::params = p; }
    int ShowModule(bool modal) override {
        Recorded::shows.push_back(modal);
        Recorded::busyWhileShown = Recorded::cursor && Recorded::cursor->busy;
        return modal ? 5 : 7;
    }
};

const TModuleClass kRecording{
    []() -> std::unique_ptr<TModule> { return std::make_unique<RecordingModule>(); }};
const TModuleClass kOther{[]() -> std::unique_ptr<TModule> { return std::make_unique<RecordingModule>(); }};

class ModuleLauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        Recorded::params.clear();
        Recorded::shows.clear();
        Recorded::cursor = &cursor;
    }
    FakeCursor cursor;
    test::ScriptedMessages messages;
    TModuleLauncher launcher{cursor, messages};
};

TEST_F(ModuleLauncherTest, UnregisteredModuleShowsTheInterfaceError) {
    for (const char* name : {kDataSelectionModule, "QvKihonWiz"}) {
        messages.shown.clear();
        EXPECT_EQ(launcher.Launch(name, 1, "SyoriType=3"), -1);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].type, data::DialogType::Error);
        EXPECT_EQ(messages.shown[0].text, kNoModuleInterfaceText);
        EXPECT_FALSE(cursor.busy) << "the cursor is restored";
    }
    EXPECT_EQ(launcher.Launch("", 1, ""), -1);
    EXPECT_EQ(messages.shown.size(), 1u) << "an empty name is refused without a box";
}

TEST_F(ModuleLauncherTest, ABusyCursorRefusesWithoutABox) {
    launcher.RegisterModule(kRecording, "Rec");
    cursor.busy = true;
    EXPECT_EQ(launcher.Launch("Rec", 1, ""), -1);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(Recorded::shows.empty());
    EXPECT_TRUE(cursor.busy) << "someone else's hourglass stays";
}

TEST_F(ModuleLauncherTest, ModesGiveTheirFormStyleAndResult) {
    launcher.RegisterModule(kRecording, "Rec");
    EXPECT_EQ(launcher.Launch("rec", 1, "SyoriType=3\rJyokenSet=1\r\nDataType=2\nCodeType=0"), 5);
    EXPECT_EQ(Recorded::params, (std::vector<std::string>{"SyoriType=3", "JyokenSet=1", "DataType=2",
                                                          "CodeType=0", "FormStyle=2"}));
    EXPECT_TRUE(Recorded::busyWhileShown);
    EXPECT_FALSE(cursor.busy);
    EXPECT_EQ(launcher.Launch("REC", 2, ""), 7);
    EXPECT_EQ(Recorded::params, (std::vector<std::string>{"FormStyle=0"}));
    EXPECT_EQ(Recorded::shows, (std::vector<bool>{true, false}));
}

TEST_F(ModuleLauncherTest, AClassRegisteredTwiceKeepsItsFirstName) {
    launcher.RegisterModule(kRecording, "First");
    launcher.RegisterModule(kRecording, "Second");
    launcher.RegisterModule(kOther, "Other");
    EXPECT_TRUE(launcher.IsRegistered("first"));
    EXPECT_FALSE(launcher.IsRegistered("Second"));
    EXPECT_TRUE(launcher.IsRegistered("Other"));
    EXPECT_EQ(launcher.Launch("Second", 1, ""), -1);
    EXPECT_EQ(messages.shown.size(), 1u);
}

}  // namespace
}  // namespace karuneo::shell
