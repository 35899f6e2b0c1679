/*
 * Tests reading the application identity file. ReadAppInfo parses a CP932 INI file into a
 * TAppInfoRec and returns a status code, and Edition derives an edition number from the OEM value.
 * On each failure status the record is reset to DefaultAppInfo. A successful read does not keep
 * earlier values: keys missing from the file give empty strings or the integer fallbacks.
 */
#include "core/app_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/cp932.h"
#include "support/temp_dir.h"

namespace karuneo {
namespace {

namespace fs = std::filesystem;

class AppInfoTest : public ::testing::Test {
protected:
    // Writes UTF-8 text as the CP932 file the programs would find.
    fs::path write(const std::string& utf8) {
        // The text is converted to CP932 and written in binary, so the CRLF line ends and the
        // bytes reach the file unchanged.
        std::ofstream(file, std::ios::binary) << Utf8ToCp932(utf8);
        return file;
    }

    // Each test gets its own temporary folder, and write always replaces the same AppInfo.ini
    // inside it.
    test::TempDir dir;
    fs::path file = dir.path() / "AppInfo.ini";
};

TEST_F(AppInfoTest, ReadsTheShippedFileBesideThePrograms) {
    // The build copies the repository's AppInfo.ini into the build folder, beside the programs.
    TAppInfoRec rec;
    // KARUNEO_BINARY_DIR is the build folder, where the copied file sits.
    ASSERT_EQ(ReadAppInfo(fs::path(KARUNEO_BINARY_DIR) / "AppInfo.ini", rec), kAppInfoRead);
    EXPECT_EQ(rec.Zaimu.AppTitle, "QUILLEX財務");
    EXPECT_EQ(rec.Zaimu.DataDefFile, "qxaccdef.fdb");
    EXPECT_EQ(rec.Zaimu.DataFile, "qxacc.fdb");
    EXPECT_EQ(rec.Zaimu.DataListCnt, 120);
    EXPECT_FALSE(rec.Application.OEM.empty());
    EXPECT_EQ(Edition(rec), 0);
    // The built-in identity is the shipped one, so a fallback never contradicts the file.
    EXPECT_EQ(rec, DefaultAppInfo());
}

TEST_F(AppInfoTest, ReadsEveryKeyAndIntegerFallbacks) {
    // "abc" and "x" are not integers, and the lowercase [company] section still fills Company.
    write(
        "[Application]\r\nOEM=TovarinData\r\nSince=2001\r\nRegKey=SOFTWARE\\Tv\r\n"
        "VerMajorDiff=2\r\nVerMinorDiff=abc\r\nVerRevDiff=-1\r\nZodaveroBlind=1\r\n"
        "[company]\r\nNAME=有限会社テスト\r\nURL=https://t.example/\r\n"
        "[Zaimu]\r\nAppName=TvAcc\r\nAppTitle=会計\r\nHomeDir=Tv/Acc\r\nDataListCnt=x\r\n"
        "DataInitFile=init%.2d.fdb\r\n"
        "[RIrivu]\r\nDataDir=RR\r\n[Zodavero]\r\nDataBackupFile=z.fbk\r\n[Menu]\r\nDataCon03=連携\r\n");
    TAppInfoRec rec;
    ASSERT_EQ(ReadAppInfo(file, rec), kAppInfoRead);
    EXPECT_EQ(rec.Application.OEM, "TovarinData");
    EXPECT_EQ(rec.Application.Since, "2001");
    EXPECT_EQ(rec.Application.RegKey, "SOFTWARE\\Tv");
    EXPECT_EQ(rec.Application.VerMajorDiff, 2);
    // An unreadable integer gives 0 for VerMinorDiff but 120 for DataListCnt, so the fallback
    // differs from key to key.
    EXPECT_EQ(rec.Application.VerMinorDiff, 0);
    EXPECT_EQ(rec.Application.VerRevDiff, -1);
    EXPECT_EQ(rec.Application.ZodaveroBlind, 1);
    EXPECT_EQ(rec.Company.Name, "有限会社テスト");
    EXPECT_EQ(rec.Company.URL, "https://t.example/");
    EXPECT_EQ(rec.Company.TEL, "");  // a missing key is empty, not the built-in value
    EXPECT_EQ(rec.Zaimu.AppName, "TvAcc");
    EXPECT_EQ(rec.Zaimu.AppTitle, "会計");
    EXPECT_EQ(rec.Zaimu.HomeDir, "Tv/Acc");
    EXPECT_EQ(rec.Zaimu.DataListCnt, 120);
    EXPECT_EQ(rec.Zaimu.DataInitFile, "init%.2d.fdb");
    EXPECT_EQ(rec.Zaimu.DataFile, "");
    EXPECT_EQ(rec.RIrivu.DataDir, "RR");
    EXPECT_EQ(rec.Zodavero.DataBackupFile, "z.fbk");
    EXPECT_EQ(rec.Menu.DataCon03, "連携");
    EXPECT_EQ(Edition(rec), 1);

    // The same record is reused: 50 replaces 120, then a file without the key brings it back to
    // 120, and VerMajorDiff drops from 2 to 0.
    write("[Application]\r\nOEM=x\r\n[Zaimu]\r\nDataListCnt=50\r\n");
    ASSERT_EQ(ReadAppInfo(file, rec), kAppInfoRead);
    EXPECT_EQ(rec.Zaimu.DataListCnt, 50);
    write("[Application]\r\nOEM=x\r\n");
    ASSERT_EQ(ReadAppInfo(file, rec), kAppInfoRead);
    EXPECT_EQ(rec.Zaimu.DataListCnt, 120);
    EXPECT_EQ(rec.Application.VerMajorDiff, 0);
}

TEST_F(AppInfoTest, EditionOneOnlyForTheExactName) {
    struct Case {
        const char* line;
        std::uint8_t edition;
    } cases[] = {
        {"OEM=TovarinData", 1}, {"oem =  TovarinData  ", 1},  // names fold, values lose surrounding blanks
        {"OEM=tovarindata", 0}, {"OEM=TOVARINDATA", 0},      {"OEM=TovarinData2", 0}, {"OEM=Moorvane", 0},
    };
    // Each case writes a one-line Application section; only the exact OEM value gives edition 1,
    // however the key is spelled.
    for (const auto& c : cases) {
        write(std::string("[Application]\r\n") + c.line + "\r\n");
        TAppInfoRec rec;
        ASSERT_EQ(ReadAppInfo(file, rec), kAppInfoRead) << c.line;
        EXPECT_EQ(Edition(rec), c.edition) << c.line;
    }
}

TEST_F(AppInfoTest, FailureResultsLeaveTheBuiltInIdentity) {
    TAppInfoRec rec;
    rec.Zaimu.AppName = "stale";
    // A missing file gives kAppInfoMissing and still replaces the stale name with the defaults.
    EXPECT_EQ(ReadAppInfo(dir.path() / "absent.ini", rec), kAppInfoMissing);
    EXPECT_EQ(rec, DefaultAppInfo());

    // No OEM key, an empty or blank OEM value, an OEM key under another section, or an empty file
    // all count as no OEM.
    for (const char* text : {"[Application]\r\nSince=2001\r\n[Zaimu]\r\nAppName=Other\r\n",
                             "[Application]\r\nOEM=\r\n[Zaimu]\r\nAppName=Other\r\n",
                             "[Application]\r\nOEM=   \r\n", "[Company]\r\nOEM=TovarinData\r\n", ""}) {
        write(text);
        rec.Zaimu.AppName = "stale";
        EXPECT_EQ(ReadAppInfo(file, rec), kAppInfoNoOem) << text;
        EXPECT_EQ(rec, DefaultAppInfo()) << text;
    }

    fs::create_directory(dir.path() / "folder");
    rec.Zaimu.AppName = "stale";
    // A folder in place of the file cannot be read and gives kAppInfoUnreadable.
    EXPECT_EQ(ReadAppInfo(dir.path() / "folder", rec), kAppInfoUnreadable);
    EXPECT_EQ(rec, DefaultAppInfo());
}

TEST(AppInfoColours, EditionOneColoursAreTheLightGreensAndGreen) {
    // Windows colour values are 0xBBGGRR: green dominates each.
    EXPECT_EQ(kEdition1ClientColor2, 15925230u);
    EXPECT_EQ(kEdition1TotalColor, 14090184u);
    EXPECT_EQ(kEdition1ActiveColor, 32768u);
}

}  // namespace
}  // namespace karuneo
