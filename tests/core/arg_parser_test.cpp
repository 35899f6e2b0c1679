/*
 * Tests a command-line parser that is set up with request options, value options, flags and
 * positional slots, then turns an argument list into a result queried by option name. Parsing
 * takes either form of a value ("--out FILE" or "--out=FILE") and reports the first usage fault as
 * an EUsageError carrying its kind, the argument given, the option and its value name. A request
 * such as "--help" wins over any fault elsewhere on the line. Declaring the same spelling twice,
 * or a malformed one, throws std::logic_error while the parser is being set up.
 */
#include "core/arg_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace karuneo {
namespace {

using Args = std::vector<std::string>;
using Kind = EUsageError::Kind;

// Builds the parser shared by the tests; with no Positional call, any positional argument is a
// fault (see the "stray" case).
ArgParser exportLike() {
    ArgParser p;
    // Request and Value return the parser, so they chain; "FOLDER" and "FILE" come back as the
    // error's valueName when the value is missing.
    p.Request("--help", {"-h"}).Request("--version").Value("--data", "FOLDER").Value("--out", "FILE");
    p.Flag("--breakdowns");
    return p;
}

TEST(ArgParser, ReadsOptionsValuesAndPositionalArguments) {
    ArgParser p = exportLike();
    p.Positional(2);
    const TParsedArgs a = p.Parse({"first", "--data", "/d/1", "--breakdowns", "--out=/o/a=b.xml", "second"});
    // Request() is the empty string when no request option appears.
    EXPECT_EQ(a.Request(), "");
    EXPECT_EQ(a.Value("--data"), "/d/1");
    EXPECT_EQ(a.Value("--out"), "/o/a=b.xml");  // split at the first '='
    EXPECT_TRUE(a.Has("--breakdowns"));
    // A present flag reads as an empty value, while an absent option reads as std::nullopt (as the
    // "none" parse shows).
    EXPECT_EQ(a.Value("--breakdowns"), "");
    EXPECT_EQ(a.Positional(), (Args{"first", "second"}));

    // An empty list is valid: nothing present, no positional arguments.
    const TParsedArgs none = p.Parse({});
    EXPECT_FALSE(none.Has("--breakdowns"));
    EXPECT_EQ(none.Value("--data"), std::nullopt);
    EXPECT_TRUE(none.Positional().empty());

    // A value is the next argument whatever it looks like; an empty one is still given.
    const TParsedArgs odd = p.Parse({"--data", "--breakdowns", "--out="});
    // "--breakdowns" is swallowed as the value of "--data", so the flag itself counts as absent.
    EXPECT_EQ(odd.Value("--data"), "--breakdowns");
    EXPECT_FALSE(odd.Has("--breakdowns"));
    EXPECT_EQ(odd.Value("--out"), "");

    // "-" is a positional argument, and after "--" everything is.
    EXPECT_EQ(p.Parse({"-", "--", "--data"}).Positional(), (Args{"-", "--data"}));
}

TEST(ArgParser, FaultsAreNamedWithTheArgumentGiven) {
    struct Case {
        Args args;
        Kind kind;
        std::string argument, option, valueName, message;
    } cases[] = {
        {{"--bogus"}, Kind::UnknownOption, "--bogus", "", "", "unknown argument --bogus"},
        {{"-x"}, Kind::UnknownOption, "-x", "", "", "unknown argument -x"},
        {{"--dat", "x"}, Kind::UnknownOption, "--dat", "", "", "unknown argument --dat"},  // no abbreviations
        {{"stray"}, Kind::UnexpectedArgument, "stray", "", "", "unknown argument stray"},
        {{"--out"}, Kind::MissingValue, "--out", "--out", "FILE", "--out needs a value"},
        {{"--breakdowns=yes"},
         Kind::UnexpectedValue,
         "--breakdowns=yes",
         "--breakdowns",
         "",
         "--breakdowns takes no value"},
        {{"--data", "a", "--data=b"},
         Kind::RepeatedOption,
         "--data=b",
         "--data",
         "FOLDER",
         "--data is given more than once"},
        {{"--breakdowns", "--breakdowns"},
         Kind::RepeatedOption,
         "--breakdowns",
         "--breakdowns",
         "",
         "--breakdowns is given more than once"},
        // The first fault is the one reported.
        {{"--bogus", "stray", "--out"}, Kind::UnknownOption, "--bogus", "", "", "unknown argument --bogus"},
    };
    const ArgParser p = exportLike();
    for (const Case& c : cases) {
        // Labels each failure with the case's first argument, since a failed EXPECT inside a loop
        // would otherwise not say which case it was.
        SCOPED_TRACE(c.args[0]);
        try {
            (void)p.Parse(c.args);
            ADD_FAILURE() << "accepted";
        } catch (const EUsageError& e) {
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_EQ(e.argument(), c.argument);
            EXPECT_EQ(e.option(), c.option);
            EXPECT_EQ(e.valueName(), c.valueName);
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// Every case below would otherwise fault or be ambiguous; the request still comes back, and "-h"
// reports its main spelling "--help".
TEST(ArgParser, ARequestIsAnsweredWhateverElseTheLineHolds) {
    const ArgParser p = exportLike();
    struct Case {
        Args args;
        std::string request;
    } cases[] = {
        {{"--help"}, "--help"},
        {{"-h"}, "--help"},
        {{"--version"}, "--version"},
        {{"--bogus", "stray", "--help"}, "--help"},  // faults before it
        {{"--version", "--out"}, "--version"},       // faults after it
        {{"--help", "--version"}, "--help"},         // the first one
        {{"--breakdowns", "--breakdowns", "-h"}, "--help"},
    };
    for (const Case& c : cases) {
        // The last argument is used as the label because the request sits last in most cases.
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(p.Parse(c.args).Request(), c.request);
    }
    // As a value, or after "--", it is no request.
    EXPECT_EQ(p.Parse({"--data", "--help"}).Request(), "");
    // After "--", "--help" is a positional argument, and this parser has no positional slots, so
    // the parse faults.
    EXPECT_THROW((void)p.Parse({"--", "--help"}), EUsageError);
    // A request given a value is a usage fault, not a request.
    EXPECT_THROW((void)p.Parse({"--help=1"}), EUsageError);
}

// Declaration mistakes throw std::logic_error, not EUsageError, because they come from the
// program's setup and not from the user's input.
TEST(ArgParser, ASpellingDeclaredTwiceOrMalformedIsTheProgramsFault) {
    ArgParser p;
    p.Flag("--a", {"-a"});
    // "--a" is already declared as a flag, so declaring it again as a value option throws.
    EXPECT_THROW(p.Value("--a", "X"), std::logic_error);
    EXPECT_THROW(p.Request("--help", {"-a"}), std::logic_error);
    // A spelling without a leading dash cannot be declared, and neither can one containing '='.
    EXPECT_THROW(p.Flag("plain"), std::logic_error);
    EXPECT_THROW(p.Flag("--x=y"), std::logic_error);
}

}  // namespace
}  // namespace karuneo
