// Typed settings of the suite's settings tables: named settings of the operator (SYSREG) and of
// the client (ACCREG, MSD_HOUKOKU), the installation records (SYSTEMINI), the system accounts of
// the client, and the operator's display defaults (SYSDEF) with the operator's system settings.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/amount.h"
#include "core/date.h"
#include "data/system_def.h"

namespace karuneo::data {

class TDM;

// The type words a setting is stored with. `Other` stands for any word that is not one of the
// five; such a setting reads as the text "Data Type Error".
enum class TSettingType { Moji, Ronri, Hizuke, Seisu, Kingaku, Other };

// "文字", "論理", "日付", "整数", "金額"; empty for Other.
std::string SettingTypeWord(TSettingType type);
TSettingType SettingTypeFromWord(std::string_view word);

inline constexpr const char* kDataTypeErrorText = "Data Type Error";

// A setting's value after conversion from its stored text.
class TSettingValue {
public:
    TSettingValue() = default;
    static TSettingValue text(std::string s) { return TSettingValue(TSettingType::Moji, std::move(s)); }
    static TSettingValue boolean(bool b) { return TSettingValue(TSettingType::Ronri, b); }
    static TSettingValue date(Date d) { return TSettingValue(TSettingType::Hizuke, d); }
    static TSettingValue integer(int i) { return TSettingValue(TSettingType::Seisu, i); }
    static TSettingValue amount(Amount a) { return TSettingValue(TSettingType::Kingaku, a); }
    // The value of a setting whose type word is not one of the five.
    static TSettingValue dataTypeError() {
        return TSettingValue(TSettingType::Other, std::string(kDataTypeErrorText));
    }

    TSettingType type() const { return type_; }
    // Each reader gives the value of its own type and a plain conversion of the others: numbers
    // and Booleans convert among each other, text of a number converts to it (0 when it does
    // not), and every value has a text (the form it is stored in).
    std::string asString() const;
    bool asBool() const;
    int asInt() const;
    Date asDate() const;
    Amount asAmount() const;

    bool operator==(const TSettingValue&) const = default;

private:
    using Value = std::variant<std::string, bool, Date, int, Amount>;
    TSettingValue(TSettingType t, Value v) : type_(t), value_(std::move(v)) {}
    TSettingType type_ = TSettingType::Moji;
    Value value_ = std::string();
};

// Conversion of a stored text by its type word. An empty text reads as one blank first. Booleans
// are true for "TRUE": compared exactly for the operator's settings, after upper-casing for the
// client's (`upperCaseBoolean`).
TSettingValue ReadSettingText(TSettingType type, const std::string& stored, bool upperCaseBoolean);
// The text a value is stored as under a type word: "TRUE"/"FALSE", "yyyy/mm/dd" (empty for no
// date), a decimal integer or amount; empty for a type word that is not one of the five.
std::string SettingText(TSettingType type, const TSettingValue& value);

// --- Operator's settings (system database) ------------------------------------------------------
// The value of a named setting; a missing row is created with the default text, which is then
// the value. A database failure is reported and gives the default. Without an operator code the
// signed-in operator's code is used.
TSettingValue funcGetSysReg(TDM& dm, const std::string& name, TSettingType type,
                            const std::string& defaultText, int opcode);
TSettingValue funcGetSysReg(TDM& dm, const std::string& name, TSettingType type,
                            const std::string& defaultText);
// Updates an existing row; a missing row stays missing. False after a reported failure.
bool funcPutSysReg(TDM& dm, const std::string& name, TSettingType type, const TSettingValue& value,
                   int opcode);
bool funcPutSysReg(TDM& dm, const std::string& name, TSettingType type, const TSettingValue& value);

// --- Client's settings (user database); database errors are passed on --------------------------
// Read by the type word stored with the row; a missing row is created with the caller's type
// word and default text, and the default is the value.
TSettingValue GetAccReg(TDM& dm, const std::string& group, const std::string& name, TSettingType type,
                        const std::string& defaultText);
// Updates the text of an existing row (its stored type word stays) or inserts one.
void PutAccReg(TDM& dm, const std::string& group, const std::string& name, TSettingType type,
               const TSettingValue& value);
void DeleteAccReg(TDM& dm, const std::string& group, const std::string& name);
// Report texts: a non-empty stored text, else the default (an empty default reads as one
// blank); a missing row is created with the default. Commits the user database's default
// transaction afterwards, also when the caller had started it.
std::string GetMsdHoukoku(TDM& dm, const std::string& group, const std::string& code,
                          const std::string& typeWord, const std::string& defaultText = {});

// --- Installation records (SYSTEMINI) -------------------------------------------------------------
struct TSystemIniRec {
    int REC = 0;
    int RESERVE1 = 0, RESERVE2 = 0, RESERVE3 = 0, RESERVE4 = 0, RESERVE5 = 0;
    std::string SSTR;  // Key=Value lines
};
// Fills `rec` (fields zero and empty unless the row exists). False after a reported failure;
// inside a transaction the caller started the error is passed on instead.
bool GetSysIni(TDM& dm, int recNo, TSystemIniRec& rec);
bool SetSysIni(TDM& dm, const TSystemIniRec& rec);
// The value of a key in Key=Value lines (keys case-insensitive); empty when absent.
std::string KeyValueText(const std::string& lines, const std::string& key);

// --- System accounts of the client (user database); errors are passed on ------------------------
struct TSystemCode {
    std::string KCODE;
    std::string USERCODE;
};
// The account that a fixed name stands for; empty codes when the name has no account.
TSystemCode SetSystemCode(TDM& dm, const std::string& fixedName);
// The user code of an account; empty for a blank code or an unknown account.
std::string GetUserCode(TDM& dm, const std::string& kcode);

// --- Operator's display defaults (SYSDEF) ---------------------------------------------------------
struct TSysDefRec {
    int OPCODE = 0;
    std::string DataDir, PrinterName;
    int MFTop = 0, MFLeft = 0, MFWidth = 0, MFHeight = 0, LastMenu = 0;
    std::string FontName;
    int FontSize = 0, FontStyle = 0, FontCharset = 0, FontHeight = 0;
    int GridResize = 0, ShowHint = 0, GridMaxRow = 0, GridRsiz = 0;
    int ClientColor = 0, ClientColor1 = 0, ClientColor2 = 0, ClientColor3 = 0, ForeColor = 0, BorderColor = 0;
    int ActiveColor = 0, ThruBorderColor = 0, ColHeaderColor = 0, FixedTopColor = 0, RowHeaderColor = 0;
    int FixedLeftColor = 0, TotalColor = 0, NetColor1 = 0, NetColor2 = 0, PLineColor1 = 0, PLineColor2 = 0;
    int PreviewZOOM = 0, PanelColor = 0, PanelBackColor = 0, MenuPrintSw = 0;
    // Not used by this program; kept as read so that writing the defaults back leaves it as it was.
    int Shouhyou = 0;
    int HojWait = 0, DicSwitch = 0, DicTekAuto = 0, DicTorAuto = 0, DicUsednt = 0, DicType = 0;
    int DicNum1 = 0, DicNum2 = 0, DicSortType = 0, ColHeaderGradColor1 = 0, ColHeaderGradColor2 = 0;
    int ShowDataSentaku = 0;
    std::string ZenkaiDrive;
    int UserPrint = 0, SwkTotal = 0, SwkLine = 0, KingakuPlus = 0, ZeroPrint = 0, SankakuPlus = 0;
    int TEK_AUTOUP = 0, TOR_AUTOUP = 0;
    int Reserve1 = 0, Reserve2 = 0, Reserve3 = 0, Reserve4 = 0, Reserve5 = 0;
    std::string SSTR;

    // Switches kept in Reserve2 (bits 1, 2) and Reserve4 (bits 1 to 11), indexed by bit number
    // (index 0 unused). Bits 5 and 6 of Reserve4 are not switches of their own but the
    // three-state Reserve4Bit56 (1 = bit 5, 2 = bit 6, 0 = neither).
    std::array<bool, 3> Reserve2Sw{};
    std::array<bool, 12> Reserve4Sw{};
    int Reserve4Bit56 = 0;
    bool WarekiDisplay() const { return Reserve4Sw[10]; }

    // SYSTEMINI 10: the office's particulars; SYSTEMINI 20: operator management.
    std::string CompanyName, CompanyAddress, CompanyTel;
    int SysIniReserve1 = 0, SysIniReserve2 = 0, SysIniReserve3 = 0;
    bool OperatorManagementOff = false;

    // The operator's system settings by name (the names of SysDefSettings()).
    std::map<std::string, TSettingValue> Settings;
    int setting(const std::string& name) const;
    std::string settingText(const std::string& name) const;
};

// Bit n (from 1) of a value.
inline bool BitOf(int value, int n) { return ((static_cast<unsigned>(value) >> (n - 1)) & 1u) != 0; }
// Fills the switches from Reserve2 and Reserve4, and rebuilds those two values from the switches.
void SplitReserveSwitches(TSysDefRec& rec);
void JoinReserveSwitches(TSysDefRec& rec);

// How one of the operator's system settings departs from a plain read with its default.
enum class TSysRegRule {
    Plain,
    Edition1Only,         // read and written in edition 1 only
    DefaultFromReserve4,  // the edition-0 default is bit 7 of Reserve4
    InstallationWide,     // stored under the operator group's reserved code (group * 10000 + 9999)
    AlwaysOneInEdition0,  // read, but the value is 1 in edition 0 whatever is stored
};
// One operator system setting: its name, type and default text per edition.
struct TSysRegSetting {
    const char* name;
    TSettingType type;
    const char* default0;  // edition 0
    const char* default1;  // edition 1
    TSysRegRule rule = TSysRegRule::Plain;
};
// The settings read with their defaults, in reading order.
const std::vector<TSysRegSetting>& SysDefSettings();
// The key under which installation-wide settings are stored.
int InstallationSettingsCode(const TSystemDef& env);

// Setting names that other layers read.
inline constexpr const char* kSettingTegataSousai = "決算書手形相殺区分";
inline constexpr const char* kSettingDataDamageCheck = "データ破損チェック区";

// Reads the signed-in operator's defaults into dm.SysDef, creating the SYSDEF row with the
// edition's colours when it is missing, and the operator's system settings. False after a
// reported failure (the program then ends).
bool fnGetSysDef(TDM& dm);
// Writes dm.SysDef back: SYSDEF and the system settings. False after a reported failure.
bool fnPutSysDef(TDM& dm);

}  // namespace karuneo::data
