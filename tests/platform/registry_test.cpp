#include "platform/registry.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace karuneo::platform {
namespace {

class RegistryTest : public ::testing::Test {
protected:
    // Sections in the order a hand-edited file might have them, not in name order.
    void SetUp() override {
        std::ofstream out(dir_.path() / "registry.ini", std::ios::binary);
        out << "[SOFTWARE\\Moorvane\\QxAcc08]\r\nProduct=QUILLEX 8\r\nVersion=8.1.0\r\n"
               "[SOFTWARE\\Moorvane\\QxAcc07]\r\nProduct=QUILLEX 7\r\nVersion=7.9.9\r\n"
               "[software\\moorvane\\QXACC08 Pro]\r\nProduct=QUILLEX 8 Pro\r\nVersion=8.2.0\r\n"
               "[SOFTWARE\\Moorvane\\Other\\Deep]\r\nX=1\r\n"
               "[SOFTWARE\\Elsewhere]\r\nProduct=no\r\n";
    }
    test::TempDir dir_;
    Registry reg_{dir_.path() / "registry.ini"};
};

TEST_F(RegistryTest, SubKeysAreOneLevelDownInCaseInsensitiveOrder) {
    EXPECT_TRUE(reg_.keyExists("SOFTWARE\\Moorvane"));
    EXPECT_TRUE(reg_.keyExists("software/MOORVANE/other"));
    EXPECT_FALSE(reg_.keyExists("SOFTWARE\\Moor"));
    EXPECT_EQ(reg_.subKeyNames("SOFTWARE\\Moorvane"),
              (std::vector<std::string>{"Other", "QxAcc07", "QxAcc08", "QXACC08 Pro"}));
    EXPECT_EQ(reg_.readValue("software\\moorvane\\qxacc07", "version"), "7.9.9");
    EXPECT_EQ(reg_.readValue("SOFTWARE\\Moorvane\\QxAcc07", "Missing"), std::nullopt);
}

TEST_F(RegistryTest, ProductLookupTakesTheLastMatchingSubKey) {
    // Both "QxAcc08" and "QXACC08 Pro" contain "qxacc08": the one listed last wins.
    EXPECT_EQ(InstalledProductValue(reg_, "SOFTWARE\\Moorvane", "QxAcc", 8, "Product"), "QUILLEX 8 Pro");
    EXPECT_EQ(InstalledProductValue(reg_, "SOFTWARE\\Moorvane", "QxAcc", 7, "Version"), "7.9.9");
    EXPECT_EQ(InstalledProductValue(reg_, "SOFTWARE\\Moorvane", "QxAcc", 9, "Version"), "");
    EXPECT_EQ(InstalledProductValue(reg_, "SOFTWARE\\Nobody", "QxAcc", 8, "Version"), "");
    EXPECT_EQ(InstalledProductValue(reg_, "SOFTWARE\\Moorvane", "QxAcc", 8, "Missing"), "");
}

TEST_F(RegistryTest, MissingFileMeansNoKeysAndWritesCreateIt) {
    Registry fresh(dir_.path() / "sub" / "none.ini");
    EXPECT_FALSE(fresh.keyExists("SOFTWARE"));
    EXPECT_TRUE(fresh.subKeyNames("SOFTWARE").empty());
    std::filesystem::create_directories(dir_.path() / "sub");
    fresh.writeValue("SOFTWARE\\Moorvane\\QxAcc08", "Version", "8.0.0");
    EXPECT_EQ(InstalledProductValue(fresh, "SOFTWARE\\Moorvane", "qxacc", 8, "Version"), "8.0.0");
}

}  // namespace
}  // namespace karuneo::platform
