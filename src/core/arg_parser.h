// The programs' command lines: options with and without a value, each given at most once,
// positional arguments, and the requests (--help, --version) that are answered whatever else the
// line holds.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/core_error.h"

namespace karuneo {

// Bad usage. what() is the message for the user; the program adds its usage text and ends with
// exit code 64.
class EUsageError : public ECoreError {
public:
    enum class Kind {
        UnknownOption,       // "-x" or "--x" that the program does not know
        MissingValue,        // an option that takes a value is the last argument
        UnexpectedValue,     // "--flag=value" for an option without a value
        RepeatedOption,      // an option given twice
        UnexpectedArgument,  // a positional argument beyond those the program takes
    };
    EUsageError(Kind kind, std::string argument, std::string option, std::string valueName);

    Kind kind() const { return kind_; }
    // The argument as it was given.
    const std::string& argument() const { return argument_; }
    // The option's own name ("--out") and the name of its value ("FILE"), where they apply.
    const std::string& option() const { return option_; }
    const std::string& valueName() const { return valueName_; }

private:
    Kind kind_;
    std::string argument_, option_, valueName_;
};

// What a command line held.
class TParsedArgs {
public:
    // The request found (its option's own name, such as "--help"); empty when there was none.
    const std::string& Request() const { return request_; }
    bool Has(std::string_view option) const { return given_.find(option) != given_.end(); }
    // The value of an option that takes one; nullopt when it was not given.
    std::optional<std::string> Value(std::string_view option) const;
    const std::vector<std::string>& Positional() const { return positional_; }

private:
    friend class ArgParser;
    std::string request_;
    std::map<std::string, std::string, std::less<>> given_;
    std::vector<std::string> positional_;
};

class ArgParser {
public:
    // An option without a value ("--breakdowns"), with further spellings such as "-h".
    ArgParser& Flag(std::string name, std::vector<std::string> aliases = {});
    // An option with a value: "--out FILE" (the next argument, whatever it looks like) or
    // "--out=FILE". `valueName` ("FILE") names it in messages.
    ArgParser& Value(std::string name, std::string valueName);
    // A request such as --help or --version: when it appears anywhere, the rest of the line is
    // not held against the user; the first request found is the one answered.
    ArgParser& Request(std::string name, std::vector<std::string> aliases = {});
    // How many positional arguments the program takes (none unless set).
    ArgParser& Positional(std::size_t most);

    // Reads the arguments after the program's name. Arguments beginning with "-" are options,
    // except "-" itself; after "--" every argument is positional. Throws EUsageError for the
    // first fault of the line unless a request was found.
    TParsedArgs Parse(const std::vector<std::string>& args) const;

private:
    enum class Takes { Nothing, Value, Request };
    struct Option {
        std::string name;
        Takes takes;
        std::string valueName;
    };
    const Option* find(std::string_view spelling) const;
    ArgParser& add(std::string name, Takes takes, std::string valueName, std::vector<std::string> aliases);

    std::vector<Option> options_;
    std::map<std::string, std::size_t, std::less<>> spellings_;
    std::size_t positional_ = 0;
};

}  // namespace karuneo
