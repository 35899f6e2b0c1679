#include "core/version.h"

#include <gtest/gtest.h>

namespace karuneo {
namespace {

TEST(VersionAtLeast, ComparesAgainstTheRequiredVersion) {
    struct Case {
        const char* have;
        const char* need;
        bool atLeast;
    } cases[] = {
        {"8.0.0", "8.0.0", true},
        {"7.9.9", "8.0.0", false},
        {"8.0", "8.0.0", true},  // missing parts are 0
        {"8", "8.0.0", true},
        {"8.0.1", "8.0.0", true},
        {"8.0.0.1", "8.0.0", false},  // four parts count as 0.0.0
        {"10.2.3", "8.0.0", true},
        {"8.100.0", "9.0.0", true},  // a part of 100 adds digits: 810000 against 90000
        {"7.100.0", "8.0.0", true},  // 710000
        {"8.x.0", "8.0.0", true},    // a non-number part is 0
        {"abc", "8.0.0", false},     // nothing numeric is 0, never enough
        {"", "", false},             // the version held must be above 0
        {"0.0.1", "", true},
        {"8.0.0", "8.0.0.1", true},  // an unreadable requirement is 0
        {"-1.0.0", "", false},
        {"8.-1.0", "", false},    // "08-0100" is not one number
        {"8.0.", "8.0.0", true},  // an empty third part is 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VersionAtLeast(c.have, c.need), c.atLeast) << c.have << " vs " << c.need;
    }
}

TEST(VersionAtLeast, NumbersAreTheConcatenatedTwoDigitParts) {
    EXPECT_EQ(VersionNumber("8.0.0"), 80000);
    EXPECT_EQ(VersionNumber("7.9.9"), 70909);
    EXPECT_EQ(VersionNumber("12.34.56"), 123456);
    EXPECT_EQ(VersionNumber("8.100.0"), 810000);
    EXPECT_EQ(VersionNumber("1.2.3.4"), 0);
    EXPECT_EQ(VersionNumber("99999999999.0.0"), 0);  // a part beyond an int is not a number
}

}  // namespace
}  // namespace karuneo
