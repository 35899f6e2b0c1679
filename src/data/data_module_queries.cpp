// The data module's small queries: data version, total names, data kinds, operator rights and
// branches, sign-in records, eras, table existence and journal counts, and the query factories.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <sstream>

#include "data/data_module.h"
#include "data/error_report.h"
#include "data/settings.h"
#include "data/system_def.h"
#include "db/database_error.h"

namespace karuneo::data {

namespace {

// Converts byte by byte through unsigned char, because passing a negative char (a byte of a
// multibyte character) to std::toupper is undefined; bytes outside ASCII letters stay as they are.
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

// Strips only blanks, tabs, CR and LF from both ends; a string made only of these gives an empty
// result, which the journal-count methods read as "all branches".
std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// The column names of ACCTOTALNAME: the only names that may stand in the select list.
constexpr std::array<const char*, 15> kAccTotalNameColumns = {
    "REC",    "VERSION",     "KGROUP",     "KESKUBUN",   "ARRAYNUM",    "KOUMOKU",    "PLUSNAME", "MINUSNAME",
    "MODIFY", "LAYOUT_TEXT", "LAYOUT_MAX", "LAYOUT_USE", "KESSAN_TEXT", "KESSAN_USE", "MB_JIGYOU"};

constexpr const char* kDataTypeRefused = "このプログラムでは、該当のデータタイプを処理することが出来ません。";
constexpr const char* kCodeTypeRefused = "このプログラムでは、該当のコードタイプを処理することが出来ません。";

// Appends the offending value to the user message, e.g. label "DataType" and value 4 give the
// sentence followed by "(DataType=4)"; the labels used here are short, so the result fits the
// 32-byte buffer.
std::string withNumber(const char* sentence, const char* label, int value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "(%s=%d)", label, value);
    return std::string(sentence) + buf;
}

// The COLOR key of a branch's Key=Value text; decimal, or hexadecimal with "$" or "0x".
int colorOf(const std::string& xstr) {
    // Scans the text line by line and uses the first line whose key, trimmed and upper-cased, is
    // COLOR; lines without '=' and other keys are skipped.
    std::istringstream in(xstr);
    std::string line;
    while (std::getline(in, line)) {
        // Drops a trailing CR so that text with CRLF line ends parses the same as text with LF
        // line ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto eq = line.find('=');
        if (eq == std::string::npos || upper(trimmed(line.substr(0, eq))) != "COLOR") continue;
        std::string value = trimmed(line.substr(eq + 1));
        try {
            long v = 0;
            // "$FF" and "0xFF" are read as hexadecimal, anything else as decimal; "0x" alone is
            // too short for the hex branch and reaches std::stol as decimal, which reads the
            // leading 0.
            if (!value.empty() && value[0] == '$')
                v = std::stol(value.substr(1), nullptr, 16);
            else if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X'))
                v = std::stol(value.substr(2), nullptr, 16);
            else if (!value.empty())
                v = std::stol(value);
            // A value of zero, an empty value, or one that leaves v untouched all give the default
            // colour, so zero cannot be chosen as a colour.
            return v == 0 ? kDefaultSisetuColor : static_cast<int>(v);
        } catch (const std::exception&) {
            // std::stol throws on text with no digits (for example "$" alone or "red") and on
            // values out of range; either way the default colour is used.
            return kDefaultSisetuColor;
        }
    }
    // Also reached when the text has no COLOR key at all, including when the text is empty.
    return kDefaultSisetuColor;
}

}  // namespace

std::string TDM::fnGetDataBaseVer() {
    try {
        // Commits any transaction still running on the default user connection, so that the
        // version is read in a fresh transaction started here.
        if (IBTransactionDAT.active()) IBTransactionDAT.commit();
        IBTransactionDAT.start();
        db::Statement st(IBDatabaseDAT, IBTransactionDAT,
                         "SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION WHERE REC=1");
        st.open();
        // With no row REC=1 the version stays "0.0.0", the same value a database error returns;
        // Reports.DataVersion is updated only when the query itself succeeds.
        std::string version = "0.0.0";
        if (st.fetch()) {
            version = std::to_string(st["MAJOR"].asInt()) + "." + std::to_string(st["MINOR1"].asInt()) + "." +
                      std::to_string(st["MINOR2"].asInt());
        }
        st.close();
        IBTransactionDAT.commit();
        Reports.DataVersion = version;
        return version;
    } catch (const db::EDatabaseError& e) {
        // The transaction is rolled back before the report is shown; only afterwards does the
        // method fall through to the "0.0.0" result.
        IBTransactionDAT.rollbackQuietly();
        ShowFbError(*this, e, "TDM.fnGetDataBaseVer", "データベースのバージョンの取得に失敗しました。");
    }
    return "0.0.0";
}

std::string TDM::fnGetAccTotalName(const std::string& totalCode, const std::string& column) {
    static const char* kFailed = "集計名称の取得に失敗しました。";
    // The name is compared trimmed and upper-cased, so " layout_text " is accepted as LAYOUT_TEXT,
    // while the refusal message quotes the caller's text as it was given.
    const std::string col = upper(trimmed(column));
    const bool known = std::any_of(kAccTotalNameColumns.begin(), kAccTotalNameColumns.end(),
                                   [&](const char* c) { return col == c; });
    if (!known) {
        ShowErrorDetail(*this, kFailed, "ACCTOTALNAME に列 \"" + column + "\" はありません。",
                        DialogType::Error);
        return {};
    }
    std::string result;
    try {
        db::TransactionScope scope(IBTransactionDAT);
        try {
            // The column comes from the fixed list above, so the texts kept for reuse are few.
            auto st = db::Statement::Reused(IBDatabaseDAT, IBTransactionDAT,
                                            "SELECT " + col + " FROM ACCTOTALNAME WHERE KGROUP=:KGROUP");
            st.setString("KGROUP", totalCode);
            st.open();
            while (st.fetch()) result = st.field(0u).asString();
            st.close();
        } catch (...) {
            // A reader: what it started is committed also after a failure.
            if (scope.owns()) scope.commit();
            // Rethrowing after the commit lets the outer handler report the database error and
            // return an empty string.
            throw;
        }
        scope.commit();
    } catch (const db::EDatabaseError& e) {
        ShowFbError(*this, e, "TDM.fnGetAccTotalName", kFailed);
        return {};
    }
    return result;
}

std::string TDM::GetDataTypeName(int dataType) {
    switch (dataType) {
        case 1:
            return "法人";
        case 2:
            return "個人";
        case 3:
            return "医療法人";
        default:
            throw EDataKindError(withNumber(kDataTypeRefused, "DataType", dataType));
    }
}

std::string TDM::GetCodeTypeName(int dataType, int codeType, bool withDataType) {
    std::string name;
    switch (dataType) {
        case 2:
            switch (codeType) {
                case 1:
                    name = "一般";
                    break;
                case 2:
                    name = "不動産";
                    break;
                case 3:
                    name = "クリニック";
                    break;
                case 4:
                    name = "農業";
                    break;
                default:
                    throw EDataKindError(withNumber(kCodeTypeRefused, "CodeType", codeType));
            }
            break;
        case 1:
            if (codeType != 1) throw EDataKindError(withNumber(kDataTypeRefused, "CodeType", codeType));
            break;
        case 3:
            if (codeType != 1) throw EDataKindError(withNumber(kCodeTypeRefused, "CodeType", codeType));
            break;
        default:
            throw EDataKindError(withNumber(kDataTypeRefused, "DataType", dataType));
    }
    if (!withDataType) return name;
    std::string full = GetDataTypeName(dataType);
    if (!name.empty()) full += "／" + name;
    return full;
}

bool TDM::fnIsMbData() {
    // Only data type 3 with code type 1 counts; the flag is stored as a side effect, so
    // BusinessTypeLayout is current only after this method has run.
    const bool mb = DataType == 3 && CodeType == 1;
    BusinessTypeLayout = mb;
    return mb;
}

bool TDM::operatorManagementOn() {
    // Only RESERVE1 = 1 switches management off: a missing row, or one that could not be read,
    // leaves operators restricted.
    TSystemIniRec rec;
    GetSysIni(*this, 20, rec);
    return rec.RESERVE1 != 1;
}

bool TDM::operatorUnrestricted() {
    const TSignedInOperator& op = Env().Operator;
    // Any one of these suffices: the operator is flagged unrestricted, has job class 9, or
    // operator management is switched off. Only when all three fail is the rights query run.
    if (op.unrestricted || op.jobClass == 9) return true;
    return !operatorManagementOn();
}

bool TDM::fnOpeDataRight() {
    try {
        if (operatorUnrestricted()) return true;
        db::TransactionScope scope(IBTransactionDAT);
        // A restricted operator has the right only if at least one branch assignment exists for
        // its code that also has a matching licence row; the presence of a first row is all that
        // is checked.
        db::Statement st(IBDatabaseDAT, IBTransactionDAT,
                         "SELECT OD.OPCODE,OD.SCODE FROM OPDEFSISETU OD "
                         "INNER JOIN OPLICENSE OL ON (OD.OPCODE=OL.OPCODE) "
                         "WHERE OD.OPCODE=:OPCODE");
        st.setInt("OPCODE", Env().Operator.code);
        st.open();
        const bool any = st.fetch();
        st.close();
        scope.commit();
        return any;
    } catch (const db::EDatabaseError& e) {
        // No message of its own: the caller refuses the data, and the log keeps the cause.
        ShowFbError(*this, e, "TDM.fnOpeDataRight", "");
        return false;
    }
}

std::string TDM::GetOpeDefSisetu() {
    static const char* kFailed = "通常使用するデータ（本・支店）の取得に失敗しました。";
    // The whole-company defaults are set before anything is read, so a failure that happens before
    // any branch row is picked leaves a blank code, class 1 and the default colour.
    CurrentSCode = " ";
    CurrentJigyoKbn = 1;
    CurrentSisetuColor = kDefaultSisetuColor;
    try {
        // Computed here rather than through fnIsMbData, so this method does not change
        // BusinessTypeLayout.
        const bool mb = DataType == 3 && CodeType == 1;
        const bool unrestricted = operatorUnrestricted();
        db::TransactionScope scope(IBTransactionDAT);

        int siten = 0;
        {
            db::Statement st(IBDatabaseDAT, IBTransactionDAT, "SELECT SITEN FROM ACCDEF1 WHERE REC=1");
            st.open();
            if (st.fetch()) siten = st["SITEN"].asInt();
            st.close();
        }
        // Medical-corporation data must have branch management (SITEN) switched on; otherwise the
        // data is refused, and the catch below reports it as a failure, like a database error.
        if (mb && siten == 0) {
            throw EDataKindError(
                "このデータは医療法人データですが、施設管理がおこなわれていません。\rデータが損傷している可能"
                "性があります。");
        }

        // Medical data takes the business class from the branch's MB_JIGYOU column; for other data
        // the class is the constant 1.
        const std::string jigyo = mb ? "MB_JIGYOU" : "1";
        std::string name;
        // Runs one candidate query; true when it gave a row.
        auto pick = [&](const std::string& sql, bool withOperator) {
            db::Statement st(IBDatabaseDAT, IBTransactionDAT, sql);
            if (withOperator) st.setInt("OPCODE", Env().Operator.code);
            st.open();
            if (!st.fetch()) return false;
            std::string code = st["SCODE"].asString();
            // An empty branch code is stored as a single blank, the same code the whole company
            // uses.
            CurrentSCode = code.empty() ? " " : code;
            name = st["SNAME"].asString();
            CurrentJigyoKbn = st["JIGYOKBN"].asInt();
            CurrentSisetuColor = colorOf(st["XSTR"].asString());
            st.close();
            return true;
        };
        const std::string branchSelect = "SELECT SCODE,SNAME," + jigyo + " AS JIGYOKBN,XSTR FROM SISETUMST ";
        const std::string wholeCompany =
            "SELECT ' ' AS SCODE,SHOUGOU AS SNAME,1 AS JIGYOKBN,'' AS XSTR FROM ACCDEF1 WHERE REC=1";

        bool found = false;
        // A restricted operator gets its default branch (DEFFLG=1). An unrestricted operator gets
        // the lowest branch code, with '00' left out for medical data; for other data this happens
        // only when SITEN is on.
        if (!unrestricted) {
            found = pick("SELECT S.SCODE,S.SNAME," + std::string(mb ? "S.MB_JIGYOU" : "1") +
                             " AS JIGYOKBN,S.XSTR FROM OPDEFSISETU OD "
                             "INNER JOIN SISETUMST S ON (OD.SCODE=S.SCODE) "
                             "WHERE (OD.OPCODE=:OPCODE) AND (OD.DEFFLG=1)",
                         true);
        } else if (mb) {
            found =
                pick(branchSelect +
                         "WHERE SCODE=(SELECT MIN(SCODE) FROM SISETUMST WHERE (SCODE<>'') AND (SCODE<>'00'))",
                     false);
        } else if (siten != 0) {
            found =
                pick(branchSelect + "WHERE SCODE=(SELECT MIN(SCODE) FROM SISETUMST WHERE SCODE<>'')", false);
        }
        // If no candidate gave a row, medical data falls back to branch '00' and other data to the
        // company row of ACCDEF1; if even '00' is missing for medical data, the name is empty and
        // the defaults remain.
        if (!found && mb) found = pick(branchSelect + "WHERE SCODE='00'", false);
        if (!found && !mb) found = pick(wholeCompany, false);
        scope.commit();
        return name;
    } catch (const std::exception& e) {
        // Catches std::exception, so the EDataKindError thrown above is reported in the same way
        // as database errors, and the method then returns an empty name.
        ReportFailure(*this, e, "TDM.GetOpeDefSisetu", kFailed);
    }
    return {};
}

void TDM::DeleteLogonInfo() {
    try {
        db::TransactionScope scope(IBTransactionDEF);
        // Removes every sign-in record of the current operator's code from the system database,
        // not only the record of this session.
        db::Statement st(IBDatabaseDEF, IBTransactionDEF, "DELETE FROM LOGONUSERLIST WHERE OPCODE=:OPCODE");
        st.setInt("OPCODE", Env().Operator.code);
        st.execute();
        scope.commit();
    } catch (const db::EDatabaseError& e) {
        ShowFbError(*this, e, "TDM.DeleteLogonInfo", "ログイン情報の削除に失敗しました。");
    }
}

std::vector<TGengoRow> TDM::LoadGengo() {
    std::vector<TGengoRow> rows;
    try {
        db::TransactionScope scope(IBTransactionDEF);
        // Counting first means the ordered select runs only when the table has rows; an empty
        // table gives an empty vector without running the second query.
        db::Statement count(IBDatabaseDEF, IBTransactionDEF, "SELECT COUNT(*) AS RECCNT FROM GENGO");
        count.open();
        const int n = count.fetch() ? count["RECCNT"].asInt() : 0;
        count.close();
        if (n > 0) {
            db::Statement st(IBDatabaseDEF, IBTransactionDEF,
                             "SELECT GNAME,GSIGN,STARTDATE,YEAROFFSET FROM GENGO ORDER BY YEAROFFSET DESC");
            st.open();
            while (st.fetch()) {
                rows.push_back({st["GNAME"].asString(), st["GSIGN"].asString(), st["STARTDATE"].asDate(),
                                st["YEAROFFSET"].asInt()});
            }
        }
        scope.commit();
    } catch (const std::exception&) {
        // Silent: the built-in era table serves instead.
        rows.clear();
    }
    return rows;
}

bool TDM::fnExistence_Table(const std::string& table) {
    try {
        db::TransactionScope scope(IBTransactionDAT);
        auto st = db::Statement::Reused(
            IBDatabaseDAT, IBTransactionDAT,
            "SELECT Count(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME=:Table_NAME");
        st.setString("Table_NAME", table);
        st.open();
        const bool exists = st.fetch() && st.field(0u).asInt64() > 0;
        st.close();
        scope.commit();
        return exists;
    } catch (const db::EDatabaseError& e) {
        ShowFbError(*this, e, "TDM.fnExistence_Table", "テーブルの存在情報の取得に失敗しました。");
        return false;
    }
}

bool TDM::fnExistence_Field(const std::string& table, const std::string& field) {
    try {
        db::TransactionScope scope(IBTransactionDAT);
        auto st = db::Statement::Reused(
            IBDatabaseDAT, IBTransactionDAT,
            "SELECT count(*) FROM RDB$RELATION_FIELDS WHERE (RDB$RELATION_NAME=:TABLE_NAME) "
            "AND (RDB$FIELD_NAME=:FIELD_NAME )");
        st.setString("TABLE_NAME", table);
        st.setString("FIELD_NAME", field);
        st.open();
        const bool exists = st.fetch() && st.field(0u).asInt64() > 0;
        st.close();
        scope.commit();
        return exists;
    } catch (const db::EDatabaseError& e) {
        ShowFbError(*this, e, "TDM.fnExistence_Field", "テーブル項目の存在情報の取得に失敗しました。");
        return false;
    }
}

namespace {

// Runs a count query in the user database's default transaction; a database error is logged
// (without a message) under the tag and passed on.
std::int64_t countSiwake(TDM& dm, const std::string& tag, const std::string& sql, const std::string& scode) {
    // The scope is created outside the try, so that the handler can still ask whether this call
    // owns the transaction.
    db::TransactionScope scope(dm.IBTransactionDAT);
    try {
        db::Statement st(dm.IBDatabaseDAT, dm.IBTransactionDAT, sql);
        // Only the per-branch SQL text contains :SCODE; the all-branch texts have no parameter, so
        // none is bound for them.
        if (st.hasParameter("SCODE")) st.setString("SCODE", scode);
        st.open();
        // When the query returns no row, the count is 0.
        const std::int64_t n = st.fetch() ? st["SWKCNT"].asInt64() : 0;
        st.close();
        scope.commit();
        return n;
    } catch (const db::EDatabaseError& e) {
        // The error is logged only by the call that owns the transaction; a caller's scope that
        // wraps several counts logs it once itself. In every case the exception is passed on.
        if (scope.owns()) {
            ShowFbError(dm, e, tag, "");
            scope.commit();
        }
        throw;
    }
}

}  // namespace

std::int64_t TDM::GetYukouSiwakeCount(const std::string& scode) {
    // A code that is blank or only whitespace sums SIWAKECOUNT over every branch; any other code
    // reads the stored count of that one branch.
    if (trimmed(scode).empty())
        return countSiwake(*this, "TDM.GetYukouSiwakeCount",
                           "SELECT SUM(SIWAKECOUNT) AS SWKCNT FROM SISETUMST", scode);
    return countSiwake(*this, "TDM.GetYukouSiwakeCount",
                       "SELECT SIWAKECOUNT AS SWKCNT FROM SISETUMST WHERE (SCODE=:SCODE)", scode);
}

std::int64_t TDM::GetUpDelSiwakeCount(const std::string& scode) {
    // Counts debit-side entries (TAISHAKU=1) with DELFLG 1 or 2; when a branch code is given, the
    // count is narrowed to that branch.
    std::string sql = "SELECT COUNT(REC) AS SWKCNT FROM SIWAKE WHERE (DELFLG IN (1,2) AND TAISHAKU=1)";
    if (!trimmed(scode).empty()) sql += " AND (SCODE=:SCODE)";
    return countSiwake(*this, "TDM.GetUpDelSiwakeCount", sql, scode);
}

TSiwakeCount TDM::GetSiwakeCount(const std::string& scode) {
    // Opening the scope here makes both counts run in one transaction. For example, 120 live
    // entries and 5 changed ones give a sum of 125, both taken from the same state of the data.
    db::TransactionScope scope(IBTransactionDAT);
    try {
        TSiwakeCount c;
        c.live = GetYukouSiwakeCount(scode);
        c.changed = GetUpDelSiwakeCount(scode);
        c.sum = c.live + c.changed;
        scope.commit();
        return c;
    } catch (const db::EDatabaseError& e) {
        // When this scope owns the transaction, it logs the error and rolls back instead of
        // committing; the exception is then rethrown to the caller.
        if (scope.owns()) {
            ShowFbError(*this, e, "TDM.GetSiwakeCount", "");
            scope.rollbackQuietly();
        }
        throw;
    }
}

std::unique_ptr<db::Statement> TDM::CreateAccQuery(const std::string& tag, bool snapshot) {
    try {
        // Only the exact, case-sensitive tag "ACCDEF" selects the system database, and for it the
        // snapshot flag is ignored; any other tag binds to the user database.
        if (tag == "ACCDEF") return std::make_unique<db::Statement>(IBDatabaseDEF, IBTransactionDEF);
        return std::make_unique<db::Statement>(IBDatabaseDAT,
                                               snapshot ? IBTransactionDATSS : IBTransactionDAT);
    } catch (const std::exception&) {
        // A failure while constructing the statement is turned into nullptr, so callers must check
        // the result before using it.
        return nullptr;
    }
}

std::unique_ptr<db::Statement> TDM::CreateAccSql(const std::string& tag, bool snapshot) {
    // Buffered and unbuffered statements are one kind of object in this database layer.
    return CreateAccQuery(tag, snapshot);
}

}  // namespace karuneo::data
