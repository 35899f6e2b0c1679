// Typed settings: conversion of stored texts, the operator's and the client's named settings,
// the installation records and the client's system accounts.
#include "data/settings.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <sstream>

#include "core/date_format.h"
#include "core/text.h"
#include "data/data_module.h"
#include "data/error_report.h"
#include "data/messages.h"
#include "db/database_error.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace karuneo::data {

namespace {

// Pairs each TSettingType with the word stored in the STYPE and ATYPE columns. SettingTypeWord and
// SettingTypeFromWord both search this one table, so the two directions agree. Other has no row.
struct TypeWord {
    TSettingType type;
    const char* word;
};
constexpr TypeWord kTypeWords[] = {
    {TSettingType::Moji, "文字"},  {TSettingType::Ronri, "論理"},   {TSettingType::Hizuke, "日付"},
    {TSettingType::Seisu, "整数"}, {TSettingType::Kingaku, "金額"},
};

// Only ASCII letters change, so the bytes of UTF-8 text pass through untouched.
std::string asciiUpper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return s;
}

std::string_view trimBlanks(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    // Empty or all-blank text gives an empty view.
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// A decimal integer with optional blanks around it; 0 when the text is anything else or does
// not fit.
int integerOrZero(std::string_view text) {
    std::string_view t = trimBlanks(text);
    // from_chars does not accept a leading plus, so one is removed first: " +42 " parses as 42.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    long long v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole trimmed text must be consumed. "12abc" and the empty text give 0, as does a number
    // beyond long long, which from_chars reports through ec.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return 0;
    // Values that fit long long but not int, such as 3000000000, give 0 instead of wrapping.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(v);
}

// A zero date gives the empty text, and any other date is formatted as yyyy/mm/dd.
std::string dateText(Date d) { return d == 0 ? std::string() : FormatDateTime("yyyy/mm/dd", d); }

}  // namespace

std::string SettingTypeWord(TSettingType type) {
    for (const auto& w : kTypeWords)
        if (w.type == type) return w.word;
    // Other, or any type without a table row, gives the empty word.
    return {};
}

TSettingType SettingTypeFromWord(std::string_view word) {
    for (const auto& w : kTypeWords)
        if (word == w.word) return w.type;
    // An unknown word, including the empty one, maps to Other, and ReadSettingText turns Other
    // into a data-type error value.
    return TSettingType::Other;
}

// --- TSettingValue ------------------------------------------------------------------------------

std::string TSettingValue::asString() const {
    // A bool is written as "TRUE" or "FALSE", the words ReadSettingText matches, so such a value
    // survives a round trip through text. The last branch covers Amount.
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "TRUE" : "FALSE";
            else if constexpr (std::is_same_v<T, Date>)
                return dateText(v);
            else if constexpr (std::is_same_v<T, int>)
                return std::to_string(v);
            else
                return v.toString();
        },
        value_);
}

// Only the exact text "TRUE" is true, with no case folding. Amounts, integers and dates are true
// when nonzero.
bool TSettingValue::asBool() const {
    return std::visit(
        [](const auto& v) -> bool {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                return v == "TRUE";
            else if constexpr (std::is_same_v<T, bool>)
                return v;
            else if constexpr (std::is_same_v<T, Amount>)
                return !v.isZero();
            else
                return v != 0;
        },
        value_);
}

// A text goes through integerOrZero, so "abc" gives 0. An amount's raw value is divided by
// Amount::kScale in integer division, which drops the fraction toward zero.
int TSettingValue::asInt() const {
    return std::visit(
        [](const auto& v) -> int {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                return integerOrZero(v);
            else if constexpr (std::is_same_v<T, bool>)
                return v ? 1 : 0;
            else if constexpr (std::is_same_v<T, Amount>)
                return static_cast<int>(v.raw() / Amount::kScale);
            else
                return static_cast<int>(v);
        },
        value_);
}

Date TSettingValue::asDate() const {
    // Only a date or a text converts. A bool, integer or amount gives 0.
    if (const auto* d = std::get_if<Date>(&value_)) return *d;
    if (const auto* s = std::get_if<std::string>(&value_)) return StrToDateZero(*s);
    return 0;
}

Amount TSettingValue::asAmount() const {
    return std::visit(
        [](const auto& v) -> Amount {
            using T = std::decay_t<decltype(v)>;
            // Texts go through StrToCurrZero, and integers and bools become whole yen. The last
            // branch converts a date through fromDouble.
            if constexpr (std::is_same_v<T, std::string>)
                return StrToCurrZero(v);
            else if constexpr (std::is_same_v<T, bool>)
                return Amount::fromYen(v ? 1 : 0);
            else if constexpr (std::is_same_v<T, Amount>)
                return v;
            else if constexpr (std::is_same_v<T, int>)
                return Amount::fromYen(v);
            else
                return Amount::fromDouble(v);
        },
        value_);
}

TSettingValue ReadSettingText(TSettingType type, const std::string& stored, bool upperCaseBoolean) {
    // An empty stored text is read as a single space, so a Moji setting never comes back empty.
    // For Ronri the space gives false and for Seisu it gives 0.
    const std::string text = stored.empty() ? std::string(" ") : stored;
    switch (type) {
        case TSettingType::Moji:
            return TSettingValue::text(text);
        case TSettingType::Ronri:
            // ACCREG reads pass true here, so "true" or "True" also count. SYSREG reads compare
            // exactly.
            return TSettingValue::boolean((upperCaseBoolean ? asciiUpper(text) : text) == "TRUE");
        case TSettingType::Hizuke:
            return TSettingValue::date(StrToDateZero(text));
        case TSettingType::Seisu:
            return TSettingValue::integer(integerOrZero(text));
        case TSettingType::Kingaku:
            return TSettingValue::amount(StrToCurrZero(text));
        case TSettingType::Other:
            break;
    }
    // Other has no stored form, so the result is the error value rather than a guessed conversion.
    return TSettingValue::dataTypeError();
}

// Converts through the accessor of the target type. For example, an integer value written as
// Kingaku is written as an amount text, and a text written as Seisu is parsed by integerOrZero.
std::string SettingText(TSettingType type, const TSettingValue& value) {
    switch (type) {
        case TSettingType::Moji:
            return value.asString();
        case TSettingType::Ronri:
            return value.asBool() ? "TRUE" : "FALSE";
        case TSettingType::Hizuke:
            return dateText(value.asDate());
        case TSettingType::Seisu:
            return std::to_string(value.asInt());
        case TSettingType::Kingaku:
            return value.asAmount().toString();
        case TSettingType::Other:
            break;
    }
    // Other is written as the empty text.
    return {};
}

// --- SYSREG -------------------------------------------------------------------------------------

TSettingValue funcGetSysReg(TDM& dm, const std::string& name, TSettingType type,
                            const std::string& defaultText, int opcode) {
    // Reads the operator's SYSREG row. When there is none, it inserts the default in the same
    // transaction, so later reads and funcPutSysReg find a row. Either text is then converted with
    // exact boolean matching.
    try {
        db::TransactionScope scope(dm.IBTransactionDEF);
        std::optional<std::string> stored;
        {
            db::Statement st(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                             "SELECT STEXT FROM SYSREG WHERE OPCODE=:OPCODE AND SCODE=:SCODE ");
            st.setInt("OPCODE", opcode);
            st.setString("SCODE", name);
            st.open();
            // If several rows matched, only the first would be used.
            if (st.fetch()) stored = st["STEXT"].asString();
            st.close();
        }
        // The new row takes the type word of `type`. funcPutSysReg changes only STEXT, so the
        // stored type stays as it was first written.
        if (!stored) {
            db::Statement ins(
                dm.IBDatabaseDEF, dm.IBTransactionDEF,
                "INSERT INTO SYSREG(OPCODE,SCODE,STYPE,STEXT) VALUES(:OPCODE,:SCODE,:STYPE,:STEXT )");
            ins.setInt("OPCODE", opcode);
            ins.setString("SCODE", name);
            ins.setString("STYPE", SettingTypeWord(type));
            ins.setString("STEXT", defaultText);
            ins.execute();
        }
        scope.commit();
        // A row found with an empty STEXT is still used, and ReadSettingText reads it as a single
        // space rather than as the default.
        return ReadSettingText(type, stored.value_or(defaultText), false);
    } catch (const std::exception& e) {
        // The failure is reported, not thrown, and the caller still gets the default converted the
        // same way.
        ReportFailure(dm, e, "TDM.funcGetSysReg", "システム共通変数の取得に失敗しました。");
    }
    return ReadSettingText(type, defaultText, false);
}

TSettingValue funcGetSysReg(TDM& dm, const std::string& name, TSettingType type,
                            const std::string& defaultText) {
    // The operator code from the session's environment selects whose setting is read.
    return funcGetSysReg(dm, name, type, defaultText, dm.Env().Operator.code);
}

// Issues only an UPDATE, so a value is stored only where a row exists, as funcGetSysReg creates
// one on first read. Failures are reported and give false.
bool funcPutSysReg(TDM& dm, const std::string& name, TSettingType type, const TSettingValue& value,
                   int opcode) {
    try {
        db::TransactionScope scope(dm.IBTransactionDEF);
        db::Statement st(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                         "UPDATE SYSREG SET STEXT=:STEXT WHERE OPCODE=:OPCODE AND SCODE=:SCODE ");
        st.setString("STEXT", SettingText(type, value));
        st.setInt("OPCODE", opcode);
        st.setString("SCODE", name);
        st.execute();
        scope.commit();
        return true;
    } catch (const std::exception& e) {
        ReportFailure(dm, e, "TDM.funcPutSysReg", "システム共通変数の保存に失敗しました。");
    }
    return false;
}

bool funcPutSysReg(TDM& dm, const std::string& name, TSettingType type, const TSettingValue& value) {
    return funcPutSysReg(dm, name, type, value, dm.Env().Operator.code);
}

// --- ACCREG and MSD_HOUKOKU -------------------------------------------------------------------

TSettingValue GetAccReg(TDM& dm, const std::string& group, const std::string& name, TSettingType type,
                        const std::string& defaultText) {
    // Reused statements on the user database. The stored ATYPE, not `type`, decides how an
    // existing row is read, so `type` matters only for a new row.
    db::TransactionScope scope(dm.IBTransactionDAT);
    {
        std::optional<TSettingValue> value;
        {
            auto st = db::Statement::Reused(
                dm.IBDatabaseDAT, dm.IBTransactionDAT,
                "SELECT ATYPE,ATEXT FROM ACCREG WHERE AGROUP=:AGROUP AND ACODE=:ACODE ");
            st.setString("AGROUP", group);
            st.setString("ACODE", name);
            st.open();
            if (st.fetch())
                value = ReadSettingText(SettingTypeFromWord(st["ATYPE"].asString()), st["ATEXT"].asString(),
                                        true);
            st.close();
        }
        if (!value) {
            auto ins = db::Statement::Reused(
                dm.IBDatabaseDAT, dm.IBTransactionDAT,
                "INSERT INTO ACCREG(AGROUP,ACODE,ATYPE,ATEXT) VALUES(:AGROUP,:ACODE,:ATYPE,:ATEXT)");
            ins.setString("AGROUP", group);
            ins.setString("ACODE", name);
            ins.setString("ATYPE", SettingTypeWord(type));
            ins.setString("ATEXT", defaultText);
            ins.execute();
            // The inserted default is read the same way a later call will read it, with
            // case-folded booleans.
            value = ReadSettingText(type, defaultText, true);
        }
        // On a failure the scope rolls back what it started and the error goes to the caller.
        scope.commit();
        return *value;
    }
}

void PutAccReg(TDM& dm, const std::string& group, const std::string& name, TSettingType type,
               const TSettingValue& value) {
    // Counts the rows first, then updates or inserts, so a missing row is created with `type`. Any
    // error rolls the transaction back quietly and is rethrown.
    db::TransactionScope scope(dm.IBTransactionDAT);
    try {
        std::int64_t count = 0;
        {
            db::Statement st(dm.IBDatabaseDAT, dm.IBTransactionDAT,
                             "SELECT COUNT(AGROUP) AS RECCNT FROM ACCREG "
                             "WHERE (AGROUP=:AGROUP) AND (ACODE=:ACODE)");
            st.setString("AGROUP", group);
            st.setString("ACODE", name);
            st.open();
            if (st.fetch()) count = st["RECCNT"].asInt64();
            st.close();
        }
        // An existing row keeps its ATYPE. Only ATEXT changes, written in the form of `type`.
        if (count > 0) {
            db::Statement up(dm.IBDatabaseDAT, dm.IBTransactionDAT,
                             "UPDATE ACCREG SET ATEXT=:ATEXT "
                             "WHERE AGROUP=:AGROUP AND ACODE=:ACODE");
            up.setString("ATEXT", SettingText(type, value));
            up.setString("AGROUP", group);
            up.setString("ACODE", name);
            up.execute();
        } else {
            db::Statement ins(dm.IBDatabaseDAT, dm.IBTransactionDAT,
                              "INSERT INTO ACCREG(AGROUP,ACODE,ATYPE,ATEXT) "
                              "VALUES(:AGROUP,:ACODE,:ATYPE,:ATEXT)");
            ins.setString("AGROUP", group);
            ins.setString("ACODE", name);
            ins.setString("ATYPE", SettingTypeWord(type));
            ins.setString("ATEXT", SettingText(type, value));
            ins.execute();
        }
        scope.commit();
    } catch (...) {
        scope.rollbackQuietly();
        throw;
    }
}

void DeleteAccReg(TDM& dm, const std::string& group, const std::string& name) {
    // Any error rolls back quietly and goes on to the caller. Nothing is reported here.
    db::TransactionScope scope(dm.IBTransactionDAT);
    try {
        db::Statement st(dm.IBDatabaseDAT, dm.IBTransactionDAT,
                         "DELETE FROM ACCREG "
                         "WHERE (AGROUP=:AGROUP) AND (ACODE=:ACODE)");
        st.setString("AGROUP", group);
        st.setString("ACODE", name);
        st.execute();
        scope.commit();
    } catch (...) {
        scope.rollbackQuietly();
        throw;
    }
}

std::string GetMsdHoukoku(TDM& dm, const std::string& group, const std::string& code,
                          const std::string& typeWord, const std::string& defaultText) {
    // An empty default becomes a single space, both in the inserted row and in the result.
    const std::string def = defaultText.empty() ? std::string(" ") : defaultText;
    db::Transaction& tr = dm.IBTransactionDAT;
    try {
        // The transaction is started only when none is active. It is committed at the end either
        // way, and any error rolls it back, including one the caller began.
        if (!tr.active()) tr.start();
        std::string result = def;
        bool found = false;
        {
            db::Statement st(dm.IBDatabaseDAT, tr,
                             "SELECT MDTEXT1 FROM MSD_HOUKOKU WHERE MDGROUP=:MDGROUP AND MDCODE=:MDCODE ");
            st.setString("MDGROUP", group);
            st.setString("MDCODE", code);
            st.open();
            if (st.fetch()) {
                found = true;
                const std::string stored = st["MDTEXT1"].asString();
                // An empty stored text falls back to the default, and a missing row is inserted
                // with it. Either way the result is never empty.
                if (!stored.empty()) result = stored;
            }
            st.close();
        }
        if (!found) {
            db::Statement ins(dm.IBDatabaseDAT, tr,
                              "INSERT INTO MSD_HOUKOKU(MDGROUP,MDCODE,MDTYPE,MDTEXT1) "
                              "VALUES(:MDGROUP,:MDCODE,:MDTYPE,:MDTEXT1)");
            ins.setString("MDGROUP", group);
            ins.setString("MDCODE", code);
            ins.setString("MDTYPE", typeWord);
            ins.setString("MDTEXT1", def);
            ins.execute();
        }
        // The report texts are committed at once, whoever started the transaction.
        if (tr.active()) tr.commit();
        return result;
    } catch (...) {
        tr.rollbackQuietly();
        throw;
    }
}

// --- SYSTEMINI ----------------------------------------------------------------------------------

bool GetSysIni(TDM& dm, int recNo, TSystemIniRec& rec) {
    // The record is reset and keyed by recNo up front, so a missing row yields a zeroed record and
    // true.
    rec = TSystemIniRec{};
    rec.REC = recNo;
    // Noted before the scope starts. Inside the caller's transaction a failure is rethrown for the
    // caller. Otherwise it is reported and the function returns false with a zeroed record.
    const bool callersTransaction = dm.IBTransactionDEF.active();
    try {
        db::TransactionScope scope(dm.IBTransactionDEF);
        db::Statement st(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                         "SELECT RESERVE1,RESERVE2,RESERVE3,RESERVE4,RESERVE5,SSTR FROM SYSTEMINI "
                         "WHERE REC=:REC");
        st.setInt("REC", recNo);
        st.open();
        if (st.fetch()) {
            rec.RESERVE1 = st["RESERVE1"].asInt();
            rec.RESERVE2 = st["RESERVE2"].asInt();
            rec.RESERVE3 = st["RESERVE3"].asInt();
            rec.RESERVE4 = st["RESERVE4"].asInt();
            rec.RESERVE5 = st["RESERVE5"].asInt();
            rec.SSTR = st["SSTR"].asString();
            // Only a single row counts; REC is the key, but the rule does not rely on it.
            if (st.fetch()) {
                rec = TSystemIniRec{};
                rec.REC = recNo;
            }
        }
        st.close();
        scope.commit();
        return true;
    } catch (const std::exception& e) {
        if (callersTransaction) throw;
        rec = TSystemIniRec{};
        rec.REC = recNo;
        ReportFailure(dm, e, "TDM.GetSysIni",
                      "システム情報の取得に失敗しました。\rアプリケーションを終了します。");
    }
    return false;
}

// Chooses INSERT or UPDATE by counting rows with the key, then binds the same seven parameters to
// either statement. Failures are reported and give false.
bool SetSysIni(TDM& dm, const TSystemIniRec& rec) {
    try {
        db::TransactionScope scope(dm.IBTransactionDEF);
        std::int64_t count = 0;
        {
            db::Statement st(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                             "SELECT COUNT(REC) AS RECCNT FROM SYSTEMINI "
                             "WHERE REC=:REC");
            st.setInt("REC", rec.REC);
            st.open();
            if (st.fetch()) count = st["RECCNT"].asInt64();
            st.close();
        }
        db::Statement w(dm.IBDatabaseDEF, dm.IBTransactionDEF,
                        count == 0
                            ? "INSERT INTO SYSTEMINI(REC,RESERVE1,RESERVE2,RESERVE3,RESERVE4,RESERVE5,SSTR) "
                              "VALUES(:REC,:RESERVE1,:RESERVE2,:RESERVE3,:RESERVE4,:RESERVE5,:SSTR)"
                            : "UPDATE SYSTEMINI SET RESERVE1=:RESERVE1,RESERVE2=:RESERVE2,RESERVE3=:RESERVE3,"
                              "RESERVE4=:RESERVE4,RESERVE5=:RESERVE5,SSTR=:SSTR "
                              "WHERE REC=:REC");
        w.setInt("REC", rec.REC);
        w.setInt("RESERVE1", rec.RESERVE1);
        w.setInt("RESERVE2", rec.RESERVE2);
        w.setInt("RESERVE3", rec.RESERVE3);
        w.setInt("RESERVE4", rec.RESERVE4);
        w.setInt("RESERVE5", rec.RESERVE5);
        w.setString("SSTR", rec.SSTR);
        w.execute();
        scope.commit();
        return true;
    } catch (const std::exception& e) {
        ReportFailure(dm, e, "TDM.SetSysIni",
                      "システム情報の書き込みに失敗しました。\r現在のシステム設定は保存されません。");
    }
    return false;
}

// Returns the text after the first "=" of the first line whose key matches, ignoring ASCII case.
// For lines "Host=a\r\nPORT=3050" and the key "port", the result is "3050". Keys are not trimmed,
// so " PORT=1" does not match. A missing key and an empty value both give the empty text.
std::string KeyValueText(const std::string& lines, const std::string& key) {
    const std::string wanted = asciiUpper(key);
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
        // Drops the "\r" left by a "\r\n" line end, so values do not carry it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        if (asciiUpper(line.substr(0, eq)) == wanted) return line.substr(eq + 1);
    }
    return {};
}

// --- System accounts ------------------------------------------------------------------------------

TSystemCode SetSystemCode(TDM& dm, const std::string& fixedName) {
    // Looks up the account whose ACCDEF2 name is fixedName and joins KAMOKUMST for its user code.
    // No match leaves both fields empty.
    TSystemCode result;
    db::TransactionScope scope(dm.IBTransactionDAT);
    try {
        auto st = db::Statement::Reused(dm.IBDatabaseDAT, dm.IBTransactionDAT,
                                        "SELECT A.KCODE,K.USERCODE FROM ACCDEF2 A "
                                        "INNER JOIN KAMOKUMST K ON (A.KCODE=K.KCODE) "
                                        "WHERE A.KNAME=:NAME");
        st.setString("NAME", fixedName);
        st.open();
        // Only the first joined row is used.
        if (st.fetch()) {
            result.KCODE = st["KCODE"].asString();
            result.USERCODE = st["USERCODE"].asString();
        }
        st.close();
        scope.commit();
    } catch (...) {
        // A reader of the client's books: what it started is committed, not rolled back.
        scope.commitQuietly();
        throw;
    }
    return result;
}

std::string GetUserCode(TDM& dm, const std::string& kcode) {
    // A code made only of spaces, tabs or line breaks returns the empty text without a query.
    if (trimBlanks(kcode).empty()) return {};
    std::string result;
    // Errors propagate to the caller. Unlike PutAccReg there is no explicit quiet rollback, so the
    // scope alone decides what happens to the transaction.
    db::TransactionScope scope(dm.IBTransactionDAT);
    auto st = db::Statement::Reused(dm.IBDatabaseDAT, dm.IBTransactionDAT,
                                    "SELECT USERCODE FROM KAMOKUMST "
                                    "WHERE KCODE=:KCODE");
    st.setString("KCODE", kcode);
    st.open();
    if (st.fetch()) result = st["USERCODE"].asString();
    st.close();
    scope.commit();
    return result;
}

}  // namespace karuneo::data
