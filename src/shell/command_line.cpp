#include "shell/command_line.h"

#include <charconv>
#include <limits>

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
    if (start != std::string::npos && fields.size() == 3) {
        const std::size_t comma = argument.find(',', start);
        path = argument.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    }
    // A missing field reads as empty, and an empty field is not a number.
    while (fields.size() < 3) fields.emplace_back();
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
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--data") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                out.error = kBadArgumentsText;
                return out;
            }
            out.dataFolder = args[++i];
        } else if (a.rfind("--data=", 0) == 0 && a.size() > 7) {
            out.dataFolder = a.substr(7);
        } else {
            rest.push_back(a);
        }
    }
    if (out.help || out.version) return out;
    if (rest.size() > 1) {
        out.error = kBadArgumentsText;
        return out;
    }
    if (rest.size() == 1) {
        auto caller = ParseCallerArgument(rest[0]);
        if (!caller) {
            out.error = kBadArgumentsText;
            return out;
        }
        out.caller = *caller;
    }
    return out;
}

}  // namespace karuneo::shell
