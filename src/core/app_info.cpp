/*
 * Supplies the built-in identity record and reads AppInfo.ini into the same record. ReadAppInfo
 * first gives the caller the defaults, then reads every key from one snapshot of the file into a
 * separate, empty record. That record replaces the caller's only when the file was read and names
 * an OEM, so each other outcome leaves the defaults in place. Edition derives a one-byte flag from
 * the OEM value alone.
 */
#include "core/app_info.h"

#include <system_error>

#include "core/ini_file.h"

namespace karuneo {

// Every string member is given a value here except VerTest. VerTest, the three version differences
// and ZodaveroBlind keep their member defaults, and DataListCnt is set to its member default
// again.
TAppInfoRec DefaultAppInfo() {
    TAppInfoRec r;
    r.Application.OEM = "Moorvane";
    r.Application.Since = "1994-2026";
    r.Application.RegKey = "SOFTWARE\\Moorvane";
    r.Company.Name = "株式会社ムーアベイン";
    r.Company.ZipCode = "100-0001";
    r.Company.Addr = "東京都千代田区千代田1-1";
    r.Company.TEL = "03-0000-0000";
    r.Company.FAX = "03-0000-0001";
    r.Company.Mail = "support@example.jp";
    r.Company.URL = "https://www.example.jp/";
    r.Zaimu.AppName = "QxAcc";
    r.Zaimu.AppTitle = "QUILLEX財務";
    r.Zaimu.AppTitle_CL = "QUILLEX財務 クライアント";
    r.Zaimu.RegKey = "QxAcc";
    r.Zaimu.HomeDir = "Moorvane/QxAcc";
    r.Zaimu.ShareDir = "QxShare";
    r.Zaimu.ServerDir = "QxServer";
    r.Zaimu.ServerTempDir = "QxServerTemp";
    r.Zaimu.DataDefFile = "qxaccdef.fdb";
    r.Zaimu.DataFile = "qxacc.fdb";
    r.Zaimu.DataBackupFile = "qxacc.fbk";
    r.Zaimu.DataIniFile = "qxacc.ini";
    r.Zaimu.DataInitFile = "qxinit%.2d.fdb";
    r.Zaimu.DataListCnt = 120;
    r.RIrivu.AppTitle = "QUILLEX電子帳簿";
    r.RIrivu.DataDir = "QxRirivu";
    r.RIrivu.WriteDirFmt = "%s_%s";
    r.Zodavero.AppTitle = "QUILLEX出納帳";
    r.Zodavero.RegKey = "QxZodavero";
    r.Zodavero.DataDir = "QxZodavero";
    r.Zodavero.DataBackupFile = "qxzoda.fbk";
    r.Menu.DataCon = "データ転送";
    r.Menu.DataCon01 = "データ送信";
    r.Menu.DataCon02 = "データ受信";
    r.Menu.DataCon03 = "データ連携";
    return r;
}

namespace {

// Every member of the record is assigned, so nothing `r` held before survives. Each member reads
// the section and key that carry its own name. Integer keys are passed 0 as the fallback, except
// DataListCnt, whose fallback equals its member default.
void readAll(const IniSnapshot& ini, TAppInfoRec& r) {
    auto s = [&](const char* section, const char* key) { return ini.readString(section, key); };
    auto i = [&](const char* section, const char* key, int fallback = 0) {
        return ini.readInteger(section, key, fallback);
    };
    r.Application.OEM = s("Application", "OEM");
    r.Application.Since = s("Application", "Since");
    r.Application.RegKey = s("Application", "RegKey");
    r.Application.VerMajorDiff = i("Application", "VerMajorDiff");
    r.Application.VerMinorDiff = i("Application", "VerMinorDiff");
    r.Application.VerRevDiff = i("Application", "VerRevDiff");
    r.Application.VerTest = s("Application", "VerTest");
    r.Application.ZodaveroBlind = i("Application", "ZodaveroBlind");
    r.Company.Name = s("Company", "Name");
    r.Company.ZipCode = s("Company", "ZipCode");
    r.Company.Addr = s("Company", "Addr");
    r.Company.TEL = s("Company", "TEL");
    r.Company.FAX = s("Company", "FAX");
    r.Company.Mail = s("Company", "Mail");
    r.Company.URL = s("Company", "URL");
    r.Zaimu.AppName = s("Zaimu", "AppName");
    r.Zaimu.AppTitle = s("Zaimu", "AppTitle");
    r.Zaimu.AppTitle_CL = s("Zaimu", "AppTitle_CL");
    r.Zaimu.RegKey = s("Zaimu", "RegKey");
    r.Zaimu.HomeDir = s("Zaimu", "HomeDir");
    r.Zaimu.ShareDir = s("Zaimu", "ShareDir");
    r.Zaimu.ServerDir = s("Zaimu", "ServerDir");
    r.Zaimu.ServerTempDir = s("Zaimu", "ServerTempDir");
    r.Zaimu.DataDefFile = s("Zaimu", "DataDefFile");
    r.Zaimu.DataFile = s("Zaimu", "DataFile");
    r.Zaimu.DataBackupFile = s("Zaimu", "DataBackupFile");
    r.Zaimu.DataIniFile = s("Zaimu", "DataIniFile");
    r.Zaimu.DataInitFile = s("Zaimu", "DataInitFile");
    r.Zaimu.DataListCnt = i("Zaimu", "DataListCnt", 120);
    r.RIrivu.AppTitle = s("RIrivu", "AppTitle");
    r.RIrivu.DataDir = s("RIrivu", "DataDir");
    r.RIrivu.WriteDirFmt = s("RIrivu", "WriteDirFmt");
    r.Zodavero.AppTitle = s("Zodavero", "AppTitle");
    r.Zodavero.RegKey = s("Zodavero", "RegKey");
    r.Zodavero.DataDir = s("Zodavero", "DataDir");
    r.Zodavero.DataBackupFile = s("Zodavero", "DataBackupFile");
    r.Menu.DataCon = s("Menu", "DataCon");
    r.Menu.DataCon01 = s("Menu", "DataCon01");
    r.Menu.DataCon02 = s("Menu", "DataCon02");
    r.Menu.DataCon03 = s("Menu", "DataCon03");
}

}  // namespace

int ReadAppInfo(const std::filesystem::path& path, TAppInfoRec& rec) {
    // The defaults go in before any check, so every early return below leaves them with the
    // caller.
    rec = DefaultAppInfo();
    std::error_code ec;
    // exists reports a failure through `ec` instead of throwing. A set error code means the path
    // could not be examined and counts as unreadable, while a clean "not there" counts as missing.
    if (!std::filesystem::exists(path, ec)) return ec ? kAppInfoUnreadable : kAppInfoMissing;
    TAppInfoRec read;
    try {
        // Reading into a separate record means a throw from opening the file or from the snapshot
        // leaves the caller's defaults untouched.
        readAll(IniFile(path).snapshot(), read);  // one read of the file for all its keys
    } catch (const EIniFileError&) {
        return kAppInfoUnreadable;
    }
    // A file without an OEM value is not taken as an identity at all, even when other keys were
    // read.
    if (read.Application.OEM.empty()) return kAppInfoNoOem;
    rec = std::move(read);
    return kAppInfoRead;
}

// The comparison is exact and case-sensitive, so any other OEM, including the default one, gives
// 0.
std::uint8_t Edition(const TAppInfoRec& rec) { return rec.Application.OEM == "TovarinData" ? 1 : 0; }

}  // namespace karuneo
