// The command line of the link wizard: none, or one argument of four comma-separated fields that
// a calling program passes (its window, a message number, a function value and the output file),
// besides the program's own options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace karuneo::shell {

inline constexpr const char* kBadArgumentsText =
    "不正な引数が渡されました。\r\rアプリケーションを強制終了します。";

// What the caller passed, and where the result goes back when the window closes.
struct TCallerLink {
    bool present = false;            // started with the one argument
    std::uint32_t CallerWindow = 0;  // 0: nobody to post to
    int CallerMessage = 0;
    int CallerValue = 0;
    std::string CallerPath;  // the rest after the third comma, cut at a further comma
};

struct TLinkCommandLine {
    bool help = false;
    bool version = false;
    std::string dataFolder;  // --data FOLDER: a data set chosen before the window opens
    TCallerLink caller;
    // Set when the arguments are not usable: the text to show before ending the program.
    std::string error;
};

// Reads the arguments after the program name: the options "--help" (or "-h") and "--version",
// answered wherever they stand, "--data FOLDER" (or "--data=FOLDER") at most once, and the
// caller's argument: none, or exactly one of the form "WINDOW,MESSAGE,VALUE[,PATH]" whose first
// three fields are decimal integers. Anything else is the bad-argument error.
TLinkCommandLine ParseLinkCommandLine(const std::vector<std::string>& args);

// The caller's fields of one argument; nullopt when a field that must be a number is not one.
std::optional<TCallerLink> ParseCallerArgument(const std::string& argument);

}  // namespace karuneo::shell
