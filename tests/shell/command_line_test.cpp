#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace karuneo::shell {
namespace {

TEST(LinkCommandLine, CallerArgumentFields) {
    struct Case {
        std::vector<std::string> args;
        bool caller;
        std::uint32_t window;
        int message, value;
        std::string path;
    } cases[] = {
        {{}, false, 0, 0, 0, ""},
        {{"12345,1024,7,/out/a.xml"}, true, 12345, 1024, 7, "/out/a.xml"},
        {{"12345,1024,7"}, true, 12345, 1024, 7, ""},                     // three fields: no path
        {{"12345,1024,7,/out/a,b.xml"}, true, 12345, 1024, 7, "/out/a"},  // cut at a comma
        {{"4294967295,-3,0,/x"}, true, 4294967295u, -3, 0, "/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
        const TLinkCommandLine cmd = ParseLinkCommandLine(c.args);
        EXPECT_EQ(cmd.error, "");
        EXPECT_EQ(cmd.caller.present, c.caller);
        EXPECT_EQ(cmd.caller.CallerWindow, c.window);
        EXPECT_EQ(cmd.caller.CallerMessage, c.message);
        EXPECT_EQ(cmd.caller.CallerValue, c.value);
        EXPECT_EQ(cmd.caller.CallerPath, c.path);
    }
}

TEST(LinkCommandLine, ArgumentsThatAreNoCallersAreRefused) {
    const std::vector<std::string> refused[] = {
        {"12345,1024"},                                   // the function value is missing
        {"abc,1024,7,/x"},                                // not a number
        {"12,10x,7,/x"},          {"4294967296,1,1,/x"},  // not a window id
        {"1,2,3,/x", "4,5,6,/y"}, {"--bogus"},
    };
    for (const auto& args : refused) {
        SCOPED_TRACE(args[0]);
        EXPECT_EQ(ParseLinkCommandLine(args).error, kBadArgumentsText);
    }
}

TEST(LinkCommandLine, ProgramOptionsBesideTheCallerArgument) {
    TLinkCommandLine cmd = ParseLinkCommandLine({"--data", "/d/0001", "9,1024,7,/o.xml"});
    EXPECT_EQ(cmd.error, "");
    EXPECT_EQ(cmd.dataFolder, "/d/0001");
    EXPECT_TRUE(cmd.caller.present);
    EXPECT_EQ(cmd.caller.CallerValue, 7);

    EXPECT_TRUE(ParseLinkCommandLine({"--help", "x", "y"}).help);
    EXPECT_TRUE(ParseLinkCommandLine({"--version"}).version);
    EXPECT_EQ(ParseLinkCommandLine({"--data"}).error, kBadArgumentsText);
    EXPECT_EQ(ParseLinkCommandLine({"--data=/d/2"}).dataFolder, "/d/2");
}

}  // namespace
}  // namespace karuneo::shell
