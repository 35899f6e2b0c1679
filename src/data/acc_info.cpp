// Reading the client's basic settings when a data set is opened.
#include "data/acc_info.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>
#include <utility>

#include "data/data_module.h"
#include "data/error_report.h"
#include "data/settings.h"
#include "db/database_error.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace karuneo::data {

namespace {

// The data layer sits below the accounting engine, so the three calendar rules the basic settings
// need are kept here in the few lines they take; tests hold them to the engine's calendar.

// Year and month of the monthly closing a date belongs to: a day after the closing day (1 to 28)
// belongs to the next month's closing; 99 (last day) and other values keep the date's month.
std::pair<int, int> closingMonth(int closingDay, Date date) {
    const DateParts p = DecodeDate(date);
    int y = p.year, m = p.month;
    if (closingDay >= 1 && closingDay <= 28 && p.day > closingDay) {
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
    return {y, m};
}

// Months from the closing month of a to that of b.
int monthsBetween(int closingDay, Date b, Date a) {
    const auto [ya, ma] = closingMonth(closingDay, a);
    const auto [yb, mb] = closingMonth(closingDay, b);
    return 12 * (yb - ya) + mb - ma;
}

// Period number of month offset 0 to 11; -1 otherwise.
int monthToPeriod(int offset) { return offset >= 0 && offset <= 11 ? offset + 1 + offset / 3 : -1; }

// Period index of month number 1 to 12; 0 otherwise.
int monthToPeriodIndex(int month) { return month >= 1 && month <= 12 ? (month - 1) + (month - 1) / 3 : 0; }

// The same day a year earlier (28 February for 29 February).
Date yearBefore(Date date) {
    const DateParts p = DecodeDate(date);
    const int y = p.year - 1;
    return EncodeDateOrZero(y, p.month, std::min(p.day, DaysInMonth(y, p.month)));
}

Date localToday() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return EncodeDateOrZero(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

// System accounts by fixed name and the data kinds that have them (0 = any).
struct SystemAccountRule {
    const char* name;
    int dataType;
    int codeType;
    bool exceptBusinessType;  // not for business-type data (data type 3, code type 1)
};
constexpr SystemAccountRule kSystemAccounts[] = {
    {"現金", 0, 0, false},         {"仮払消費税", 0, 0, false},
    {"仮受消費税", 0, 0, false},   {"繰越利益剰余金", 0, 0, true},
    {"諸口", 0, 0, false},         {"受取手形", 1, 0, false},
    {"割引手形", 1, 0, false},     {"裏書手形", 1, 0, false},
    {"事業主貸", 2, 0, false},     {"事業主借", 2, 0, false},
    {"元入金", 2, 0, false},       {"給料", 3, 1, false},
    {"賞与", 3, 1, false},         {"賞与引当金繰入額", 3, 1, false},
    {"退職給付費用", 3, 1, false}, {"前期繰越利益", 3, 1, false},
};

constexpr const char* kTotalCodes[] = {"5880", "5580", "5680", "5780", "5688"};

constexpr const char* kBasicGroup = "基本設定";

void readAccDef1(TDM& dm, TACCINF& a) {
    db::Statement st(dm.IBDatabaseDAT, dm.IBTransactionDAT, "SELECT * FROM ACCDEF1");
    st.open();
    if (!st.fetch()) throw EDataError("基本設定(ACCDEF1)のレコードが見つかりませんでした。");
    const auto str = [&](const char* c) { return st[c].asString(); };
    const auto num = [&](const char* c) { return st[c].asInt(); };
    const auto day = [&](const char* c) { return st[c].asDate(); };
    // "SELECT *" returns every column of the table: its column list answers which of the later
    // columns this data set's table has, without asking the catalogue once per column.
    const auto has = [&](const char* c) { return st.findField(c).has_value(); };

    a.GROUPID = num("GROUPID");
    a.ENTTEXT = str("ENTTEXT");
    a.SERIAL = str("SERIAL");
    a.TANTOU = num("TANTOU");
    a.GYOUSHU = str("GYOUSHU");
    a.DATATYPE = num("DATATYPE");
    a.CODETYPE = num("CODETYPE");
    a.SCODE1 = str("SCODE1");
    a.SCODE2 = str("SCODE2");
    a.SKANA = str("SKANA");
    a.SHOUGOU = str("SHOUGOU");
    a.POST = str("POST");
    a.ADD1 = str("ADD1");
    a.ADD2 = str("ADD2");
    a.TEL = str("TEL");
    a.AO_ADD1 = str("AO_ADD1");
    a.AO_ADD2 = str("AO_ADD2");
    a.AO_KANA = str("AO_KANA");
    a.AO_SIMEI = str("AO_SIMEI");
    a.AO_GYOUSHU = str("AO_GYOUSHU");
    a.AO_YAGO = str("AO_YAGO");
    a.AO_KANYU = str("AO_KANYU");
    a.AO_TEL = str("AO_TEL");
    a.AO_SHOKUGYO1 = str("AO_SHOKUGYO1");
    a.AO_SHOKUGYO2 = str("AO_SHOKUGYO2");
    a.MAIL = str("MAIL");
    a.zzKISHU = day("ZZKISHU");
    a.zKISHU = day("ZKISHU");
    a.NENDO = num("NENDO");
    a.KISHU = day("KISHU");
    a.KIMATU = day("KIMATU");
    a.KAISI = day("KAISI");
    a.SIME = num("SIME");
    a.KAISINO = num("KAISINO");
    // Every opening balance and the periods before the start are placed by this month; outside
    // the year the books would be read with no opening balance at all.
    if (a.KAISINO < 1 || a.KAISINO > 12) throw EDataError(KaisinoOutOfRangeText(a.KAISINO));
    a.GENGOU_FLG = num("GENGOU_FLG");
    a.GENGOU_HOSEI = num("GENGOU_HOSEI");
    a.GENGOU_NAME = str("GENGOU_NAME");
    a.YAKUMEI1 = str("YAKUMEI1");
    a.YAKUMEI2 = str("YAKUMEI2");
    a.YAKUMEI3 = str("YAKUMEI3");
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i + 1);
        a.OLD_TAX_RATE[i] = st["OLD_TAX_RATE" + n].asAmount();
        a.NEW_TAX_RATE[i] = st["NEW_TAX_RATE" + n].asAmount();
        a.CHG_DAYS[i] = st["CHG_DAYS" + n].asDate();
    }
    a.KANSA_FIXDATE = day("KANSA_FIXDATE");
    a.KANSA_DATE = day("KANSA_DATE");
    a.CALCU = num("CALCU");
    a.TAXU_HASUU = num("TAXU_HASUU");
    a.TAXH_HASUU = num("TAXH_HASUU");
    a.TAXDEFUH = num("TAXDEFUH");
    a.TAXKANNI = num("TAXKANNI");
    a.TAXJIGYOU = num("TAXJIGYOU");
    a.GENKAPRINT = num("GENKAPRINT");
    a.KANSA_LOCK = num("KANSA_LOCK");
    a.TEGATADICSW = num("TEGATADICSW");
    if (has("KESSAN_KIKAN")) a.KESSAN_KIKAN = num("KESSAN_KIKAN");
    if (has("CASHFLOW_KIKAN1")) a.CASHFLOW_KIKAN1 = num("CASHFLOW_KIKAN1");
    if (has("CASHFLOW_KIKAN2")) a.CASHFLOW_KIKAN2 = num("CASHFLOW_KIKAN2");
    a.CASHFLOWSW = num("CASHFLOWSW");
    if (has("SDAI_HASUU1")) a.SDAI_HASUU1 = num("SDAI_HASUU1");
    if (has("SDAI_HASUU2")) a.SDAI_HASUU2 = num("SDAI_HASUU2");
    if (has("SDAI_HASUU3")) a.SDAI_HASUU3 = num("SDAI_HASUU3");
    a.CONVERT = num("CONVERT");
    a.SHOUHYOU = num("SHOUHYOU");
    a.SITEN = num("SITEN");
    a.BUMON = num("BUMON");
    a.DATALOCK = num("DATALOCK");
    a.FUMEI_KCODE = str("FUMEI_KCODE");
    a.GENKA_USE = num("GENKA_USE");
    for (int i = 0; i < 5; ++i) a.GENKA_HWORD[i] = st["GENKA_HWORD" + std::to_string(i + 1)].asString();
    if (has("GENKA_HWORD6")) a.GENKA_HWORD[5] = str("GENKA_HWORD6");
    a.PASWORD = str("PASWORD");
    if (has("WEB_HOLDER")) a.WEB_HOLDER = str("WEB_HOLDER");
    a.KURIKOSI1 = has("KURIKOSI1") ? num("KURIKOSI1") : a.TAXDEFUH;
    a.KURIKOSI2 = has("KURIKOSI2") ? num("KURIKOSI2") : a.TAXDEFUH;
    st.close();

    a.DataTypeName = TDM::GetDataTypeName(a.DATATYPE);
    a.CodeTypeName = TDM::GetCodeTypeName(a.DATATYPE, a.CODETYPE, false);
}

void readSystemAccounts(TDM& dm, TACCINF& a) {
    const bool businessType = a.DATATYPE == 3 && a.CODETYPE == 1;
    for (const SystemAccountRule& r : kSystemAccounts) {
        if (r.dataType != 0 && r.dataType != a.DATATYPE) continue;
        if (r.codeType != 0 && r.codeType != a.CODETYPE) continue;
        if (r.exceptBusinessType && businessType) continue;
        const TSystemCode code = SetSystemCode(dm, r.name);
        a.SystemAccounts[r.name] = {code.KCODE, code.USERCODE};
    }
    a.FumeiUserCode = GetUserCode(dm, a.FUMEI_KCODE);
}

void readTusinId(TDM& dm, TACCINF& a) {
    if (!dm.fnExistence_Table("TUSIN_ID")) return;
    db::Statement st(dm.IBDatabaseDAT, dm.IBTransactionDAT,
                     "SELECT REC,HOLDER,PASWORD FROM TUSIN_ID "
                     "WHERE REC=:REC");
    st.setInt("REC", 1);
    st.open();
    if (st.fetch()) {
        a.HasTusinId = true;
        a.TusinHolder = st["HOLDER"].asString();
        a.TusinPasword = st["PASWORD"].asString();
    }
    st.close();
}

void readClientSettings(TDM& dm, TACCINF& a) {
    const auto integer = [&](const char* group, const char* name) {
        return GetAccReg(dm, group, name, TSettingType::Seisu, "0").asInt();
    };
    a.KakoMeisaiTorikomi = integer(kBasicGroup, "過去明細取り込み");
    try {
        a.GassanDataKbn = integer(kBasicGroup, "合算データ区分");
    } catch (const db::EDatabaseError&) {
        a.GassanDataKbn = 0;
    }
    a.GassanDataSu = integer(kBasicGroup, "合算データ数");
    a.IkkatsuZeinuki = integer(kBasicGroup, "一括税抜処理");
    a.KamokuCodeKeta = integer(kBasicGroup, "科目コード桁数");
    a.HojoCodeKeta = integer(kBasicGroup, "補助コード桁数");
    a.BumonCodeKeta = integer(kBasicGroup, "部門コード桁数");
    a.PrintKikanUse = integer(kBasicGroup, "印刷用期間使用区分");
    a.PrintKikanStart = GetAccReg(dm, kBasicGroup, "印刷用期間（期首）", TSettingType::Hizuke, "0").asDate();
    a.PrintKikanEnd = GetAccReg(dm, kBasicGroup, "印刷用期間（期末）", TSettingType::Hizuke, "0").asDate();
    a.KobetsuGenkaUse = integer(kBasicGroup, "個別原価使用区分");
    a.KobetsuGenkaName =
        GetAccReg(dm, kBasicGroup, "個別原価別名", TSettingType::Moji, "個別原価").asString();
    a.KobetsuGenkaCodeKeta = integer(kBasicGroup, "個別原価コード桁数");
    a.SharpUse = integer(kBasicGroup, "＃USE");
    // "＃KEY" and "＃VALUE", like the data passwords read after the commit in the suite, are stored
    // scrambled by the suite's own text scrambler. The link uses none of them, so they are not read
    // at all rather than read and left scrambled.
    a.Teiritsu250Keika = integer("減価償却設定", "250%定率法で償却する経過措置");
    a.Teiritsu200Keika = integer("減価償却設定", "200%定率法で償却する経過措置");
}

void readBumonCount(TDM& dm, TACCINF& a) {
    if (a.BUMON == 0) return;
    db::Statement st(dm.IBDatabaseDAT, dm.IBTransactionDAT,
                     "SELECT COUNT(BCODE) AS RECCNT FROM BUMONMST "
                     "WHERE BCODE<>''");
    st.open();
    if (st.fetch()) a.BumonCount = static_cast<int>(st["RECCNT"].asInt64());
    st.close();
}

void readVersion(TDM& dm, TACCINF& a) {
    db::Statement st(dm.IBDatabaseDAT, dm.IBTransactionDAT,
                     "SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION "
                     "ORDER BY MAJOR DESC,MINOR1 DESC,MINOR2 DESC");
    st.open();
    if (st.fetch()) {
        a.VerMajor = st["MAJOR"].asInt();
        a.VerMinor1 = st["MINOR1"].asInt();
        a.VerMinor2 = st["MINOR2"].asInt();
    }
    st.close();
}

}  // namespace

std::string KaisinoOutOfRangeText(int kaisino) {
    return "基本設定の開始月（KAISINO）が" + std::to_string(kaisino) +
           "になっています。\r"
           "開始月は1～12の値でなければなりません。\r"
           "データが損傷している可能性があります。";
}

bool fnGetAccInfo(TDM& dm, Date today) {
    TACCINF a;
    const bool started = !dm.IBTransactionDAT.active();
    try {
        if (started) dm.IBTransactionDAT.start();
        readAccDef1(dm, a);
        dm.DataType = a.DATATYPE;
        dm.CodeType = a.CODETYPE;

        for (const char* code : kTotalCodes) a.TotalNames[code] = dm.fnGetAccTotalName(code, "PLUSNAME");
        dm.fnIsMbData();

        a.StartPeriodIndex = monthToPeriodIndex(a.KAISINO);
        a.MonthsToToday = monthsBetween(a.SIME, today, a.KISHU);
        a.CurrentPeriod = monthToPeriod(a.MonthsToToday);
        a.MonthsToKaisi = monthsBetween(a.SIME, a.KAISI, a.KISHU);

        readSystemAccounts(dm, a);
        readTusinId(dm, a);

        a.ZenkiKishu = a.zKISHU != 0 ? a.zKISHU : yearBefore(a.KISHU);
        a.ZenkiKimatu = a.KISHU - 1;
        a.ZenzenkiKishu = a.zzKISHU != 0 ? a.zzKISHU : yearBefore(a.ZenkiKishu);
        a.ZenzenkiKimatu = a.ZenkiKishu - 1;

        readClientSettings(dm, a);
        readBumonCount(dm, a);
        readVersion(dm, a);

        if (started && dm.IBTransactionDAT.active()) dm.IBTransactionDAT.commit();
    } catch (const std::exception& e) {
        // A reader of the client's books: what it started is committed, not rolled back.
        if (started) dm.IBTransactionDAT.commitQuietly();
        ReportFailure(dm, e, "TDM.fnGetAccInfo", "基本情報の取得に失敗しました。\r");
        return false;
    }
    dm.AccInf = std::move(a);
    return true;
}

bool fnGetAccInfo(TDM& dm) { return fnGetAccInfo(dm, localToday()); }

}  // namespace karuneo::data
