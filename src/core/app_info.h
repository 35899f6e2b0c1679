// The application identity read from AppInfo.ini beside the programs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace karuneo {

// One member per key, grouped by section; members carry the key names.
struct TAppInfoRec {
    struct ApplicationSection {
        std::string OEM;
        std::string Since;
        std::string RegKey;  // maker's registry key (below HKEY_LOCAL_MACHINE)
        int VerMajorDiff = 0;
        int VerMinorDiff = 0;
        int VerRevDiff = 0;
        std::string VerTest;
        int ZodaveroBlind = 0;
        bool operator==(const ApplicationSection&) const = default;
    } Application;
    struct CompanySection {
        std::string Name;
        std::string ZipCode;
        std::string Addr;
        std::string TEL;
        std::string FAX;
        std::string Mail;
        std::string URL;
        bool operator==(const CompanySection&) const = default;
    } Company;
    struct ZaimuSection {
        std::string AppName;  // base name of the local settings file
        std::string AppTitle;
        std::string AppTitle_CL;
        std::string RegKey;  // sub-key word of the accounting product
        std::string HomeDir;
        std::string ShareDir;
        std::string ServerDir;
        std::string ServerTempDir;
        std::string DataDefFile;
        std::string DataFile;
        std::string DataBackupFile;
        std::string DataIniFile;
        std::string DataInitFile;  // a format with one integer placeholder
        int DataListCnt = 120;
        bool operator==(const ZaimuSection&) const = default;
    } Zaimu;
    struct RIrivuSection {
        std::string AppTitle;
        std::string DataDir;
        std::string WriteDirFmt;
        bool operator==(const RIrivuSection&) const = default;
    } RIrivu;
    struct ZodaveroSection {
        std::string AppTitle;
        std::string RegKey;
        std::string DataDir;
        std::string DataBackupFile;
        bool operator==(const ZodaveroSection&) const = default;
    } Zodavero;
    struct MenuSection {
        std::string DataCon;
        std::string DataCon01;
        std::string DataCon02;
        std::string DataCon03;
        bool operator==(const MenuSection&) const = default;
    } Menu;
    bool operator==(const TAppInfoRec&) const = default;
};

// The identity the programs would have without a usable AppInfo.ini; it matches the shipped file.
TAppInfoRec DefaultAppInfo();

// Results of ReadAppInfo.
inline constexpr int kAppInfoRead = 1;
inline constexpr int kAppInfoMissing = 0;
inline constexpr int kAppInfoNoOem = -1;
inline constexpr int kAppInfoUnreadable = -10;

// Fills `rec` from the file at `path`: 1 read, 0 no such file, -1 "OEM" missing or empty, -10 the
// file could not be read (a folder, no permission, an I/O error). With any result but 1 the record
// holds DefaultAppInfo(). Integers that are not numbers read as 0 ("DataListCnt" as 120).
int ReadAppInfo(const std::filesystem::path& path, TAppInfoRec& rec);

// 1 for the "TovarinData" edition (exact spelling), else 0.
std::uint8_t Edition(const TAppInfoRec& rec);

// Highlight colours of the data-selection grid in edition 1, as Windows colour values (0xBBGGRR).
inline constexpr std::uint32_t kEdition1ClientColor2 = 0xF2FFEE;  // light green
inline constexpr std::uint32_t kEdition1TotalColor = 0xD6FFC8;    // light green
inline constexpr std::uint32_t kEdition1ActiveColor = 0x008000;   // green

}  // namespace karuneo
