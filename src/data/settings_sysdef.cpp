// The operator's display defaults (SYSDEF) and system settings (SYSREG): read at sign-in, written
// back when the data selection closes.
#include <algorithm>
#include <variant>

#include "core/app_info.h"
#include "data/data_module.h"
#include "data/error_report.h"
#include "data/settings.h"
#include "data/system_def.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace karuneo::data {

namespace {

using S = TSettingType;
using R = TSysRegRule;

// Read in this order by readSystemSettings. Each row's rule changes how its value is read, and
// settingNamed finds rows here by name. Edition1Only rows are skipped outside edition 1, so those
// names never get an entry in TSysDefRec::Settings there.
const std::vector<TSysRegSetting> kSysDefSettings = {
    {"元帳最終行残高出力区", S::Seisu, "0", "1", R::DefaultFromReserve4},
    {"試算表集計出力区分", S::Seisu, "0", "1"},
    {"元帳タイトル出力区分", S::Seisu, "0", "1"},
    {"試算表ＢＳ改ページ区", S::Seisu, "1", "0"},
    {"試算表タイトル出力区", S::Seisu, "0", "1"},
    {"試算表期間出力区分", S::Seisu, "0", "1"},
    {"試算表タイトル", S::Moji, "試　算　表", "試　算　表"},
    {"２期試算表タイトル", S::Moji, "２期比較試算表", "２期比較試算表"},
    {"全科目ＢＳタイトル", S::Moji, "資産・負債・純資産", "資産・負債・純資産"},
    {"全科目資産タイトル", S::Moji, "資産の部", "資産の部"},
    {"全科目負債タイトル", S::Moji, "負債・純資産の部", "負債・純資産の部"},
    {"全科目ＰＬタイトル", S::Moji, "損益", "損益"},
    {"定形A4資産タイトル", S::Moji, "資産の部", "資産の部"},
    {"定形A4負債タイトル", S::Moji, "負債・純資産の部", "負債・純資産の部"},
    {"定形A4ＰＬタイトル", S::Moji, "損益", "損益"},
    {"定形A4販売費タイトル", S::Moji, "販売費・一般管理費", "販売費・一般管理費"},
    {"定形A3ＢＳタイトル", S::Moji, "資産・負債・純資産", "資産・負債・純資産"},
    {"定形A3ＰＬタイトル", S::Moji, "損益", "損益"},
    {"データ破損チェック区", S::Seisu, "1", "1", R::InstallationWide},
    {"サーバのデータの場所", S::Seisu, "0", "0"},
    {"摘要項目の編集モード", S::Seisu, "0", "0"},
    {"摘要項目の入力区分", S::Seisu, "0", "0"},
    {"取引先項目の入力区分", S::Seisu, "0", "0"},
    {"裏面の罫線印刷区分", S::Seisu, "0", "0"},
    {"消費税コード印刷区分", S::Seisu, "1", "1", R::AlwaysOneInEdition0},
    {"決算書手形相殺区分", S::Seisu, "0", "0"},
    {"決算書販売費組入区分", S::Seisu, "0", "0"},
    {"試算表行数調整区分", S::Seisu, "0", "0"},
    {"連想辞書コード入力区", S::Seisu, "0", "0"},
    {"連想辞書リスト並び順", S::Seisu, "0", "0"},
    {"元帳付箋マーク出力区", S::Seisu, "0", "0"},
    {"次項目移動区分", S::Seisu, "1", "1", R::Edition1Only},
    {"科目コード桁数", S::Seisu, "0", "0", R::Edition1Only},
    {"補助コード桁数", S::Seisu, "0", "0", R::Edition1Only},
    {"部門コード桁数", S::Seisu, "1", "1", R::Edition1Only},
    {"仕訳日付フォーカス", S::Seisu, "1", "1", R::Edition1Only},
    {"元帳１行出力区分", S::Seisu, "0", "0", R::Edition1Only},
    {"連想辞書抽出条件区分", S::Seisu, "1", "1", R::Edition1Only},
};

// Settings that a new operator of edition 1 starts with (an update: only rows that exist change);
// the values are the edition-1 defaults.
const char* const kEdition1NewOperatorSettings[] = {
    "次項目移動区分",       "科目コード桁数",       "補助コード桁数",     "部門コード桁数",
    "仕訳日付フォーカス",   "元帳最終行残高出力区", "試算表集計出力区分", "元帳１行出力区分",
    "元帳付箋マーク出力区", "連想辞書抽出条件区分",
};

// Written back by fnPutSysDef, in this order: the edition-1 ones first (edition 1 only).
const char* const kPutEdition1Settings[] = {
    "次項目移動区分",     "科目コード桁数",   "補助コード桁数",       "部門コード桁数",
    "仕訳日付フォーカス", "元帳１行出力区分", "元帳付箋マーク出力区", "連想辞書抽出条件区分",
};
// Only names in this list, and in kPutEdition1Settings for edition 1, are written back. データ破損チェック区
// is in neither, so its installation-wide value is read but never written. 消費税コード印刷区分 is listed,
// so in edition 0 the forced 1 from readSystemSettings is what gets stored.
const char* const kPutSettings[] = {
    "試算表集計出力区分",   "元帳タイトル出力区分", "試算表ＢＳ改ページ区", "試算表タイトル出力区",
    "試算表タイトル",       "２期試算表タイトル",   "全科目ＢＳタイトル",   "全科目資産タイトル",
    "全科目負債タイトル",   "全科目ＰＬタイトル",   "定形A4資産タイトル",   "定形A4負債タイトル",
    "定形A4ＰＬタイトル",   "定形A4販売費タイトル", "定形A3ＢＳタイトル",   "定形A3ＰＬタイトル",
    "元帳最終行残高出力区", "サーバのデータの場所", "摘要項目の編集モード", "摘要項目の入力区分",
    "取引先項目の入力区分", "裏面の罫線印刷区分",   "消費税コード印刷区分", "決算書手形相殺区分",
    "決算書販売費組入区分", "連想辞書コード入力区", "連想辞書リスト並び順", "元帳付箋マーク出力区",
    "試算表期間出力区分",
};

// Linear search by exact name; every name in the lists above must appear in kSysDefSettings.
const TSysRegSetting& settingNamed(const std::string& name) {
    for (const auto& s : kSysDefSettings)
        if (name == s.name) return s;
    // An unknown name is a programming error. Inside fnGetSysDef's try it is reported like a
    // database failure.
    throw std::logic_error("unknown system setting: " + name);
}

// The SYSDEF columns this program reads and writes back, in the order of the update.
using Member = std::variant<int TSysDefRec::*, std::string TSysDefRec::*>;
// One SYSDEF column paired with the TSysDefRec member it fills. The column name doubles as the
// bound parameter name in fnPutSysDef.
struct Column {
    const char* name;
    Member member;
};
// Both readSysDefRow and fnPutSysDef walk this table. Adding a row here both reads the column and
// writes it back, so the name must exist in SYSDEF. Columns not listed are neither read nor
// changed by the update.
const Column kColumns[] = {
    {"DataDir", &TSysDefRec::DataDir},
    {"PrinterName", &TSysDefRec::PrinterName},
    {"MFTop", &TSysDefRec::MFTop},
    {"MFLeft", &TSysDefRec::MFLeft},
    {"MFWidth", &TSysDefRec::MFWidth},
    {"MFHeight", &TSysDefRec::MFHeight},
    {"LastMenu", &TSysDefRec::LastMenu},
    {"FontName", &TSysDefRec::FontName},
    {"FontSize", &TSysDefRec::FontSize},
    {"FontStyle", &TSysDefRec::FontStyle},
    {"FontCharset", &TSysDefRec::FontCharset},
    {"FontHeight", &TSysDefRec::FontHeight},
    {"GridResize", &TSysDefRec::GridResize},
    {"ShowHint", &TSysDefRec::ShowHint},
    {"GridMaxRow", &TSysDefRec::GridMaxRow},
    {"GridRsiz", &TSysDefRec::GridRsiz},
    {"ClientColor", &TSysDefRec::ClientColor},
    {"ClientColor1", &TSysDefRec::ClientColor1},
    {"ClientColor2", &TSysDefRec::ClientColor2},
    {"ClientColor3", &TSysDefRec::ClientColor3},
    {"ForeColor", &TSysDefRec::ForeColor},
    {"BorderColor", &TSysDefRec::BorderColor},
    {"ActiveColor", &TSysDefRec::ActiveColor},
    {"ThruBorderColor", &TSysDefRec::ThruBorderColor},
    {"ColHeaderColor", &TSysDefRec::ColHeaderColor},
    {"FixedTopColor", &TSysDefRec::FixedTopColor},
    {"RowHeaderColor", &TSysDefRec::RowHeaderColor},
    {"FixedLeftColor", &TSysDefRec::FixedLeftColor},
    {"TotalColor", &TSysDefRec::TotalColor},
    {"NetColor1", &TSysDefRec::NetColor1},
    {"NetColor2", &TSysDefRec::NetColor2},
    {"PLineColor1", &TSysDefRec::PLineColor1},
    {"PLineColor2", &TSysDefRec::PLineColor2},
    {"PreviewZOOM", &TSysDefRec::PreviewZOOM},
    {"PanelColor", &TSysDefRec::PanelColor},
    {"PanelBackColor", &TSysDefRec::PanelBackColor},
    {"MenuPrintSw", &TSysDefRec::MenuPrintSw},
    {"Shouhyou", &TSysDefRec::Shouhyou},
    {"HojWait", &TSysDefRec::HojWait},
    {"DicSwitch", &TSysDefRec::DicSwitch},
    {"DicTekAuto", &TSysDefRec::DicTekAuto},
    {"DicTorAuto", &TSysDefRec::DicTorAuto},
    {"DicUsednt", &TSysDefRec::DicUsednt},
    {"DicType", &TSysDefRec::DicType},
    {"DicNum1", &TSysDefRec::DicNum1},
    {"DicNum2", &TSysDefRec::DicNum2},
    {"DicSortType", &TSysDefRec::DicSortType},
    {"ColHeaderGradColor1", &TSysDefRec::ColHeaderGradColor1},
    {"ColHeaderGradColor2", &TSysDefRec::ColHeaderGradColor2},
    {"ShowDataSentaku", &TSysDefRec::ShowDataSentaku},
    {"ZenkaiDrive", &TSysDefRec::ZenkaiDrive},
    {"UserPrint", &TSysDefRec::UserPrint},
    {"SwkTotal", &TSysDefRec::SwkTotal},
    {"SwkLine", &TSysDefRec::SwkLine},
    {"KingakuPlus", &TSysDefRec::KingakuPlus},
    {"ZeroPrint", &TSysDefRec::ZeroPrint},
    {"SankakuPlus", &TSysDefRec::SankakuPlus},
    {"TEK_AUTOUP", &TSysDefRec::TEK_AUTOUP},
    {"TOR_AUTOUP", &TSysDefRec::TOR_AUTOUP},
    {"Reserve1", &TSysDefRec::Reserve1},
    {"Reserve2", &TSysDefRec::Reserve2},
    {"Reserve3", &TSysDefRec::Reserve3},
    {"Reserve4", &TSysDefRec::Reserve4},
    {"Reserve5", &TSysDefRec::Reserve5},
    {"SSTR", &TSysDefRec::SSTR},
};

// The colours and switches a new operator starts with, per edition.
struct NewOperatorDefaults {
    // The field order must match the initialiser order in kNewOperator, because those are
    // positional aggregates.
    int ColHeaderColor, ColHeaderGradColor1, ColHeaderGradColor2, ClientColor, ClientColor1, ClientColor2;
    int TotalColor, ActiveColor, NetColor1, NetColor2, PLineColor1, PLineColor2;
    // Spelled DICSWITCH to match the insert's parameter name, not the member DicSwitch.
    int DICSWITCH, DicTekAuto, DicTorAuto;
};
// Index 1 is used for edition 1 and index 0 for every other edition. Edition 1 takes three of its
// values from the kEdition1 constants instead of literals.
constexpr NewOperatorDefaults kNewOperator[2] = {
    {14408667, 16777215, 14408667, 16777215, 16777215, 14807295, 9357311, 2386943, 14155735, 14155735, 30976,
     30976, 0, 1, 1},
    {14408667, 16777215, 14408667, 16777215, 16777215, static_cast<int>(kEdition1ClientColor2),
     static_cast<int>(kEdition1TotalColor), static_cast<int>(kEdition1ActiveColor), 14155735, 14155735, 30976,
     30976, 2, 2, 0},
};

// Creates a new operator's SYSDEF row. Only the listed columns are given values; every other
// column gets whatever the table supplies.
void insertSysDefRow(TDM& dm, int opcode, int edition) {
    // Any edition other than 1, including unexpected numbers, falls back to index 0.
    const NewOperatorDefaults& d = kNewOperator[edition == 1 ? 1 : 0];
    db::Statement st(
        dm.IBDatabaseDEF, dm.IBTransactionDEF,
        "INSERT INTO SYSDEF(OPCODE,SankakuPlus,ColHeaderColor,ColHeaderGradColor1,ColHeaderGradColor2,"
        "ClientColor,ClientColor1,ClientColor2,TotalColor,ActiveColor,NetColor1,NetColor2,PLineColor1,"
        "PLineColor2,DICSWITCH,DicTekAuto,DicTorAuto) "
        "VALUES(:OPCODE,:SankakuPlus,:ColHeaderColor,:ColHeaderGradColor1,:ColHeaderGradColor2,"
        ":ClientColor,:ClientColor1,:ClientColor2,:TotalColor,:ActiveColor,:NetColor1,:NetColor2,"
        ":PLineColor1,:PLineColor2,:DICSWITCH,:DicTekAuto,:DicTorAuto)");
    // The row is keyed by the signed-in operator's code, which the caller passes in.
    st.setInt("OPCODE", opcode);
    // SankakuPlus starts at 1 in both editions, independent of the per-edition table.
    st.setInt("SankakuPlus", 1);
    st.setInt("ColHeaderColor", d.ColHeaderColor);
    st.setInt("ColHeaderGradColor1", d.ColHeaderGradColor1);
    st.setInt("ColHeaderGradColor2", d.ColHeaderGradColor2);
    st.setInt("ClientColor", d.ClientColor);
    st.setInt("ClientColor1", d.ClientColor1);
    st.setInt("ClientColor2", d.ClientColor2);
    st.setInt("TotalColor", d.TotalColor);
    st.setInt("ActiveColor", d.ActiveColor);
    st.setInt("NetColor1", d.NetColor1);
    st.setInt("NetColor2", d.NetColor2);
    st.setInt("PLineColor1", d.PLineColor1);
    st.setInt("PLineColor2", d.PLineColor2);
    st.setInt("DICSWITCH", d.DICSWITCH);
    st.setInt("DicTekAuto", d.DicTekAuto);
    st.setInt("DicTorAuto", d.DicTorAuto);
    // Runs inside the caller's transaction on IBTransactionDEF. The insert is kept only if
    // fnGetSysDef reaches its commit.
    st.execute();
}

// Reads the operator's row into `rec`; false when there is none.
bool readSysDefRow(TDM& dm, int opcode, TSysDefRec& rec) {
    // Reads every column of the row. Values are then taken by name through kColumns, so extra
    // columns in the table are ignored.
    db::Statement st(dm.IBDatabaseDEF, dm.IBTransactionDEF, "SELECT * FROM SYSDEF WHERE OPCODE=:OPCODE");
    st.setInt("OPCODE", opcode);
    st.open();
    // With no row, `rec` is left as it was and the caller decides whether to insert one.
    if (!st.fetch()) return false;
    rec.OPCODE = opcode;
    for (const Column& c : kColumns) {
        std::visit(
            [&](auto member) {
                using M = decltype(member);
                // Chooses at compile time between the integer and the text reader, according to
                // the member's type in the variant.
                if constexpr (std::is_same_v<M, int TSysDefRec::*>)
                    rec.*member = st[c.name].asInt();
                else
                    rec.*member = st[c.name].asString();
            },
            c.member);
    }
    // Reached only after a row was found; the no-row path returns early.
    st.close();
    return true;
}

// Depends on rec.Reserve4Sw already being filled by SplitReserveSwitches, because the
// DefaultFromReserve4 rule reads bit 7 from it.
void readSystemSettings(TDM& dm, TSysDefRec& rec, int edition) {
    // Cleared first so that settings skipped for this edition do not keep values from an earlier
    // read.
    rec.Settings.clear();
    // Every setting is stored under this operator's code except InstallationWide ones, which use
    // the group's reserved code.
    const int opcode = dm.Env().Operator.code;
    for (const TSysRegSetting& s : kSysDefSettings) {
        if (s.rule == R::Edition1Only && edition != 1) continue;
        // For example, 試算表ＢＳ改ページ区 defaults to "1" in edition 0 and "0" in edition 1.
        std::string def = edition == 1 ? s.default1 : s.default0;
        // A string of its own moved in: GCC 12 takes an assignment from one of two literals for an
        // overlapping copy (-Wrestrict).
        if (s.rule == R::DefaultFromReserve4 && edition != 1)
            def = std::string(rec.Reserve4Sw[7] ? "1" : "0");
        // With OperatorGroup 3 the reserved code is 3 * 10000 + 9999 = 39999.
        const int code = s.rule == R::InstallationWide ? InstallationSettingsCode(dm.Env()) : opcode;
        // The read itself creates a missing row with `def`, so after a first sign-in every read
        // setting has a row.
        TSettingValue v = funcGetSysReg(dm, s.name, s.type, def, code);
        // The setting is still read so that a missing row gets created. In edition 0, however, the
        // stored value is replaced by 1.
        if (s.rule == R::AlwaysOneInEdition0 && edition != 1) v = TSettingValue::integer(1);
        rec.Settings[s.name] = v;
    }
}

}  // namespace

const std::vector<TSysRegSetting>& SysDefSettings() { return kSysDefSettings; }

// The reserved code within a group's range of 10000 codes, e.g. group 0 gives 9999.
int InstallationSettingsCode(const TSystemDef& env) { return env.OperatorGroup * 10000 + 9999; }

// An absent name gives 0. A text setting gives asInt of its text, which is 0 unless the text is a
// number.
int TSysDefRec::setting(const std::string& name) const {
    const auto it = Settings.find(name);
    return it == Settings.end() ? 0 : it->second.asInt();
}

// An absent name gives an empty text; otherwise the value's stored-text form is returned.
std::string TSysDefRec::settingText(const std::string& name) const {
    const auto it = Settings.find(name);
    return it == Settings.end() ? std::string() : it->second.asString();
}

void SplitReserveSwitches(TSysDefRec& rec) {
    for (int n = 1; n <= 2; ++n) rec.Reserve2Sw[n] = BitOf(rec.Reserve2, n);
    // Bits 5 and 6 always read as false here; they live only in Reserve4Bit56.
    for (int n = 1; n <= 11; ++n) rec.Reserve4Sw[n] = (n == 5 || n == 6) ? false : BitOf(rec.Reserve4, n);
    // Bit 5 wins when both are set. For example, Reserve4 = 48 (bits 5 and 6) gives Reserve4Bit56
    // = 1.
    rec.Reserve4Bit56 = BitOf(rec.Reserve4, 5) ? 1 : BitOf(rec.Reserve4, 6) ? 2 : 0;
}

void JoinReserveSwitches(TSysDefRec& rec) {
    // The values are rebuilt from the switches alone, as the suite's own programs write them.
    int r2 = 0;
    // Only bits 1 and 2 survive, e.g. Reserve2 = 7 becomes 3 after a split and join.
    for (int n = 1; n <= 2; ++n)
        if (rec.Reserve2Sw[n]) r2 |= 1 << (n - 1);
    int r4 = 0;
    // Bits above 11 are not rebuilt. Reserve4 = 4096 (bit 13 only) therefore becomes 0 after a
    // split and join.
    for (int n = 1; n <= 11; ++n)
        if (n != 5 && n != 6 && rec.Reserve4Sw[n]) r4 |= 1 << (n - 1);
    // Only one of bits 5 and 6 can come back. Reserve4 = 48 is split to Reserve4Bit56 = 1 and
    // rejoined as 16.
    if (rec.Reserve4Bit56 == 1) r4 |= 1 << 4;
    if (rec.Reserve4Bit56 == 2) r4 |= 1 << 5;
    rec.Reserve2 = r2;
    rec.Reserve4 = r4;
}

// Works on a local record and replaces dm.SysDef only once everything has been read. Any failure
// therefore leaves the previous defaults in place.
bool fnGetSysDef(TDM& dm) {
    const int edition = Edition(dm.AppInfo());
    const int opcode = dm.Env().Operator.code;
    TSysDefRec rec;
    try {
        // One transaction covers the SYSDEF insert, the edition-1 setting writes, the SYSTEMINI
        // reads and the setting reads. It is committed only at the end.
        db::TransactionScope scope(dm.IBTransactionDEF);
        if (!readSysDefRow(dm, opcode, rec)) {
            insertSysDefRow(dm, opcode, edition);
            if (edition == 1) {
                for (const char* name : kEdition1NewOperatorSettings) {
                    const TSysRegSetting& s = settingNamed(name);
                    // funcPutSysReg only updates rows that already exist, so this changes only
                    // rows present before this operator's first sign-in. Each value comes from the
                    // edition-1 default text.
                    funcPutSysReg(dm, s.name, s.type, ReadSettingText(s.type, s.default1, false), opcode);
                }
            }
            // Re-reading puts what the database actually stored into `rec`, including columns the
            // insert did not set.
            if (!readSysDefRow(dm, opcode, rec)) throw EDataError("SYSDEF の行を作成できませんでした。");
        }
        // A stored zero is replaced only in memory, but fnPutSysDef writes every listed column, so
        // the replacement is stored at the next write-back.
        if (rec.ColHeaderGradColor1 == 0) rec.ColHeaderGradColor1 = 16777215;
        if (rec.ColHeaderGradColor2 == 0) rec.ColHeaderGradColor2 = 12303291;
        // Must come before readSystemSettings, which takes a default from Reserve4Sw[7].
        SplitReserveSwitches(rec);

        TSystemIniRec ini;
        // GetSysIni reports its own failure, so this path returns without a second report and
        // without committing.
        if (!GetSysIni(dm, 10, ini)) return false;
        // Keys are matched case-insensitively, and an absent key leaves the field empty.
        rec.CompanyName = KeyValueText(ini.SSTR, "NAME");
        rec.CompanyAddress = KeyValueText(ini.SSTR, "JYUSHO");
        rec.CompanyTel = KeyValueText(ini.SSTR, "TEL");
        rec.SysIniReserve1 = ini.RESERVE1;
        rec.SysIniReserve2 = ini.RESERVE2;
        rec.SysIniReserve3 = ini.RESERVE3;
        // The same record is reused. GetSysIni resets its fields when the row is absent, so a
        // missing record 20 leaves OperatorManagementOff false.
        if (!GetSysIni(dm, 20, ini)) return false;
        rec.OperatorManagementOff = ini.RESERVE1 == 1;

        readSystemSettings(dm, rec, edition);
        scope.commit();
    } catch (const std::exception& e) {
        // Catches database errors, the EDataError above and settingNamed's logic_error alike. The
        // message tells the user the program will end.
        ReportFailure(dm, e, "TDM.fnGetSysDef",
                      "システム情報の取得に失敗しました。\rアプリケーションを終了します。");
        return false;
    }
    // The stored font is applied by the windowed program, which knows the installed fonts.
    dm.SysDef = std::move(rec);
    return true;
}

bool fnPutSysDef(TDM& dm) {
    // A reference, so JoinReserveSwitches rewrites Reserve2 and Reserve4 in dm.SysDef itself,
    // before the update binds them.
    TSysDefRec& rec = dm.SysDef;
    JoinReserveSwitches(rec);
    const int opcode = dm.Env().Operator.code;
    try {
        db::TransactionScope scope(dm.IBTransactionDEF);
        std::string sql = "UPDATE SYSDEF SET";
        // Builds one line per column, e.g. "UPDATE SYSDEF
        // SET\nDataDir=:DataDir,\nPrinterName=:PrinterName,…\nSSTR=:SSTR\nWHERE OPCODE=:OPCODE".
        // The comma is left off after the last column.
        for (std::size_t i = 0; i < std::size(kColumns); ++i) {
            const std::string name = kColumns[i].name;
            sql += "\n" + name + "=:" + name + (i + 1 < std::size(kColumns) ? "," : "");
        }
        sql += "\nWHERE OPCODE=:OPCODE";
        db::Statement st(dm.IBDatabaseDEF, dm.IBTransactionDEF, sql);
        for (const Column& c : kColumns) {
            std::visit(
                [&](auto member) {
                    using M = decltype(member);
                    if constexpr (std::is_same_v<M, int TSysDefRec::*>)
                        st.setInt(c.name, rec.*member);
                    else
                        st.setString(c.name, rec.*member);
                },
                c.member);
        }
        // The key is the signed-in operator's code, not rec.OPCODE. If that operator has no row,
        // the update changes nothing.
        st.setInt("OPCODE", opcode);
        st.execute();
        scope.commit();
    } catch (const std::exception& e) {
        ReportFailure(dm, e, "TDM.fnPutSysDef",
                      "システム情報の書き込みに失敗しました。\r現在のシステム設定は保存されません。");
        // When the SYSDEF write fails, the system settings are not written either.
        return false;
    }

    // Writes one setting back under the operator's code. funcPutSysReg reports its own failures,
    // and those do not change fnPutSysDef's result.
    const auto put = [&](const char* name) {
        const TSysRegSetting& s = settingNamed(name);
        const auto it = rec.Settings.find(name);
        // A name missing from Settings was skipped for this edition when read, and is left
        // untouched.
        if (it == rec.Settings.end()) return;  // never read: nothing to keep
        funcPutSysReg(dm, s.name, s.type, it->second, opcode);
    };
    // The edition-1 settings are written first; every other edition writes only kPutSettings.
    if (Edition(dm.AppInfo()) == 1)
        for (const char* name : kPutEdition1Settings) put(name);
    for (const char* name : kPutSettings) put(name);
    return true;
}

}  // namespace karuneo::data
