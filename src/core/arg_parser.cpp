/*
 * Declares command-line options on an ArgParser through chained calls, then Parse walks the
 * argument list once into a TParsedArgs. Each option has a canonical name plus alias spellings.
 * Every spelling maps to the option's index in options_, and parsed values are stored under the
 * canonical name, so aliases collapse into one entry. A user's mistake becomes an EUsageError, and
 * only the first one is kept. A request option ends parsing at once and wins over any earlier
 * fault. A mistake in the declarations throws std::logic_error instead.
 */
#include "core/arg_parser.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace karuneo {

namespace {

// Both of the first two kinds report the argument exactly as given. The last return covers a Kind
// value outside the listed cases.
std::string usageText(EUsageError::Kind kind, const std::string& argument, const std::string& option) {
    using K = EUsageError::Kind;
    switch (kind) {
        case K::UnknownOption:
        case K::UnexpectedArgument:
            return "unknown argument " + argument;
        case K::MissingValue:
            return option + " needs a value";
        case K::UnexpectedValue:
            return option + " takes no value";
        case K::RepeatedOption:
            return option + " is given more than once";
    }
    return "bad argument " + argument;
}

}  // namespace

// The base is initialized before the members, so usageText reads `argument` and `option` before
// they are moved from.
EUsageError::EUsageError(Kind kind, std::string argument, std::string option, std::string valueName)
    : ECoreError(usageText(kind, argument, option)),
      kind_(kind),
      argument_(std::move(argument)),
      option_(std::move(option)),
      valueName_(std::move(valueName)) {}

// A flag that was given is stored with an empty value, so it yields an engaged optional holding
// "". An option that was not given yields nullopt.
std::optional<std::string> TParsedArgs::Value(std::string_view option) const {
    const auto it = given_.find(option);
    if (it == given_.end()) return std::nullopt;
    return it->second;
}

ArgParser& ArgParser::add(std::string name, Takes takes, std::string valueName,
                          std::vector<std::string> aliases) {
    // The canonical name goes first and is checked and registered like any alias.
    aliases.insert(aliases.begin(), name);
    for (std::size_t i = 0; i < aliases.size(); ++i) {
        const std::string& spelling = aliases[i];
        // A spelling that cannot be read or is declared twice is a fault of the program, not of
        // its user.
        const bool repeated =
            spellings_.count(spelling) != 0 ||
            std::find(aliases.begin(), aliases.begin() + i, spelling) != aliases.begin() + i;
        // A bare "-" would parse as a positional and "--" as the end of options. Parse splits at
        // '=', so a spelling containing one could never match.
        if (!spelling.starts_with("-") || spelling == "-" || spelling == "--" ||
            spelling.find('=') != std::string::npos || repeated)
            throw std::logic_error("bad or repeated option spelling " + spelling);
    }
    // All spellings are checked before any is registered, so a throw leaves the parser unchanged.
    // options_.size() is the index that the push_back below gives the new option.
    for (std::string& spelling : aliases) spellings_.emplace(std::move(spelling), options_.size());
    options_.push_back({std::move(name), takes, std::move(valueName)});
    return *this;
}

ArgParser& ArgParser::Flag(std::string name, std::vector<std::string> aliases) {
    return add(std::move(name), Takes::Nothing, {}, std::move(aliases));
}

ArgParser& ArgParser::Value(std::string name, std::string valueName) {
    return add(std::move(name), Takes::Value, std::move(valueName), {});
}

ArgParser& ArgParser::Request(std::string name, std::vector<std::string> aliases) {
    return add(std::move(name), Takes::Request, {}, std::move(aliases));
}

// `most` is an upper bound. Each positional beyond it is noted as an UnexpectedArgument.
ArgParser& ArgParser::Positional(std::size_t most) {
    positional_ = most;
    return *this;
}

const ArgParser::Option* ArgParser::find(std::string_view spelling) const {
    const auto it = spellings_.find(spelling);
    return it == spellings_.end() ? nullptr : &options_[it->second];
}

TParsedArgs ArgParser::Parse(const std::vector<std::string>& args) const {
    TParsedArgs out;
    // The first fault is kept and thrown at the end, unless a request turns up after it.
    std::optional<EUsageError> fault;
    auto note = [&](EUsageError::Kind kind, const std::string& argument, const Option* option) {
        if (!fault)
            fault.emplace(kind, argument, option ? option->name : "", option ? option->valueName : "");
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // After "--", every argument is positional, and a lone "-" is positional too.
        if (optionsEnded || !arg.starts_with("-") || arg == "-") {
            if (out.positional_.size() < positional_)
                out.positional_.push_back(arg);
            else
                note(EUsageError::Kind::UnexpectedArgument, arg, nullptr);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        // "--out=x" looks up "--out" and keeps "x" as the value. Without '=', the whole argument
        // is the spelling.
        const std::string_view spelling = std::string_view(arg).substr(0, equals);
        const Option* option = find(spelling);
        if (option == nullptr) {
            note(EUsageError::Kind::UnknownOption, arg, nullptr);
            continue;
        }
        if (option->takes == Takes::Request) {
            if (equals != std::string::npos) {
                note(EUsageError::Kind::UnexpectedValue, arg, option);
                continue;
            }
            out.request_ = option->name;
            // The arguments after a request are never examined, and an earlier fault is dropped
            // because `fault` is never thrown on this path.
            return out;
        }
        std::string value;
        if (option->takes == Takes::Value) {
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                // The next argument is taken as the value even when it starts with '-', so "-o -v"
                // gives -o the value "-v".
                value = args[++i];
            } else {
                note(EUsageError::Kind::MissingValue, arg, option);
                continue;
            }
        } else if (equals != std::string::npos) {
            note(EUsageError::Kind::UnexpectedValue, arg, option);
            continue;
        }
        // A repeat under any of the option's spellings is a fault, and the first value stays in
        // given_.
        if (!out.given_.emplace(option->name, std::move(value)).second)
            note(EUsageError::Kind::RepeatedOption, arg, option);
    }
    // Nothing after a fault is trusted but a request, which has returned above.
    if (fault) throw *fault;
    return out;
}

}  // namespace karuneo
