/*
 * Parses the link wizard's arguments. ArgParser handles the options and at most one positional
 * argument, which ParseCallerArgument splits on commas into three decimal fields and an optional
 * path. Every parse problem collapses into the one bad-argument text in the result's error field,
 * while help and version return before any other check.
 */
#include "shell/command_line.h"

#include <charconv>
#include <limits>

#include "core/arg_parser.h"

namespace karuneo::shell {

namespace {

template <typename T>
std::optional<T> decimal(const std::string& text) {
    T value{};
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // Blanks around a number are forgiven, as a caller may pad the fields.
    while (first < last && *first == ' ') ++first;
    while (last > first && last[-1] == ' ') --last;
    if (first < last && *first == '+') ++first;
    if (first == last) return std::nullopt;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last) return std::nullopt;
    return value;
}

}  // namespace

std::optional<TCallerLink> ParseCallerArgument(const std::string& argument) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Splits off at most three fields: "123,1025,7,/tmp/a.txt,x" gives "123", "1025" and "7",
    // leaving start just after the third comma. "1,2" stops at "2" with start set to npos.
    for (int i = 0; i < 3; ++i) {
        const std::size_t comma = argument.find(',', start);
        if (comma == std::string::npos) {
            fields.push_back(argument.substr(start));
            start = std::string::npos;
            break;
        }
        fields.push_back(argument.substr(start, comma - start));
        start = comma + 1;
    }
    // The path is what follows the third comma up to a further comma.
    std::string path;
    // There is a path only when the third field ended at a comma: "1,2,3" leaves it empty, and
    // "1,2,3," gives an empty path.
    if (start != std::string::npos && fields.size() == 3) {
        const std::size_t comma = argument.find(',', start);
        path = argument.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    }
    // A missing field reads as empty, and an empty field is not a number.
    while (fields.size() < 3) fields.emplace_back();
    // The window is read unsigned, so a negative window is refused.
    const auto window = decimal<std::uint32_t>(fields[0]);
    const auto message = decimal<int>(fields[1]);
    const auto value = decimal<int>(fields[2]);
    if (!window || !message || !value) return std::nullopt;
    TCallerLink link;
    link.present = true;
    link.CallerWindow = *window;
    link.CallerMessage = *message;
    link.CallerValue = *value;
    link.CallerPath = path;
    return link;
}

TLinkCommandLine ParseLinkCommandLine(const std::vector<std::string>& args) {
    TLinkCommandLine out;
    TParsedArgs parsed;
    try {
        parsed = ArgParser()
                     .Request("--help", {"-h"})
                     .Request("--version")
                     .Value("--data", "FOLDER")
                     .Positional(1)
                     .Parse(args);
    } catch (const EUsageError&) {
        out.error = kBadArgumentsText;
        return out;
    }
    out.help = parsed.Request() == "--help";
    out.version = parsed.Request() == "--version";
    // Help and version return before --data and the caller's argument are checked, so they are
    // answered even when the rest would be refused.
    if (out.help || out.version) return out;
    if (const std::optional<std::string> folder = parsed.Value("--data")) {
        // An explicitly empty folder, as in "--data=", is refused rather than treated as absent.
        if (folder->empty()) {
            out.error = kBadArgumentsText;
            return out;
        }
        out.dataFolder = *folder;
    }
    if (!parsed.Positional().empty()) {
        auto caller = ParseCallerArgument(parsed.Positional()[0]);
        if (!caller) {
            out.error = kBadArgumentsText;
            return out;
        }
        out.caller = *caller;
    }
    return out;
}

}  // namespace karuneo::shell
