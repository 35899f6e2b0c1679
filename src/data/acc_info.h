// The basic settings of the open client data set: the ACCDEF1 row, the values derived from it,
// the system accounts and the client settings that the engine and the statements depend on.
#pragma once

#include <array>
#include <map>
#include <string>

#include "core/amount.h"
#include "core/date.h"

namespace karuneo::data {

class TDM;

struct TACCINF {
    // --- ACCDEF1 ------------------------------------------------------------------------------------
    int GROUPID = 0;
    std::string ENTTEXT, SERIAL;
    int TANTOU = 0;
    std::string GYOUSHU;
    int DATATYPE = 0;
    std::string DataTypeName;  // "法人", "個人", "医療法人"
    int CODETYPE = 0;
    std::string CodeTypeName;  // "一般", "不動産", ...; empty for corporate kinds
    std::string SCODE1, SCODE2, SKANA, SHOUGOU, POST, ADD1, ADD2, TEL;
    std::string AO_ADD1, AO_ADD2, AO_KANA, AO_SIMEI, AO_GYOUSHU, AO_YAGO, AO_KANYU, AO_TEL, AO_SHOKUGYO1,
        AO_SHOKUGYO2, MAIL;
    Date zzKISHU = 0, zKISHU = 0;  // start dates of the two previous years (0 = not set)
    int NENDO = 0;
    Date KISHU = 0, KIMATU = 0;  // fiscal start and end
    Date KAISI = 0;              // first day of data
    int SIME = 0;                // closing day: 1 to 28, 99 = last day of the month
    int KAISINO = 0;             // month of the fiscal year in which the books begin
    int GENGOU_FLG = 0, GENGOU_HOSEI = 0;
    std::string GENGOU_NAME, YAKUMEI1, YAKUMEI2, YAKUMEI3;
    std::array<Amount, 5> OLD_TAX_RATE{}, NEW_TAX_RATE{};  // index 0 = column 1
    std::array<Date, 5> CHG_DAYS{};
    Date KANSA_FIXDATE = 0, KANSA_DATE = 0;
    int CALCU = 0, TAXU_HASUU = 0, TAXH_HASUU = 0, TAXDEFUH = 0, TAXKANNI = 0, TAXJIGYOU = 0;
    int GENKAPRINT = 0, KANSA_LOCK = 0, TEGATADICSW = 0;
    // Columns that older data sets lack read as 0 (KURIKOSI1/2 as TAXDEFUH).
    int KESSAN_KIKAN = 0, CASHFLOW_KIKAN1 = 0, CASHFLOW_KIKAN2 = 0;
    int CASHFLOWSW = 0;
    int SDAI_HASUU1 = 0, SDAI_HASUU2 = 0, SDAI_HASUU3 = 0;
    int CONVERT = 0, SHOUHYOU = 0;
    int SITEN = 0;  // branches in use
    int BUMON = 0;  // departments in use
    int DATALOCK = 0;
    std::string FUMEI_KCODE;
    int GENKA_USE = 0;
    std::array<std::string, 6> GENKA_HWORD{};  // index 0 = GENKA_HWORD1; the sixth may be absent
    std::string PASWORD;                       // as stored (scrambled by the suite); not used here
    std::string WEB_HOLDER;
    int KURIKOSI1 = 0, KURIKOSI2 = 0;

    // --- Total names (PLUSNAME of ACCTOTALNAME) by total code 5880, 5580, 5680, 5780, 5688 -------
    std::map<std::string, std::string> TotalNames;

    // --- Derived ------------------------------------------------------------------------------------
    int StartPeriodIndex = 0;  // period index (from 0) of the first month of data
    int CurrentPeriod = -1;    // period number (from 1) of the month holding today; -1 outside the year
    int MonthsToKaisi = 0;     // months from KISHU to KAISI
    int MonthsToToday = 0;     // months from KISHU to today
    Date ZenkiKishu = 0, ZenkiKimatu = 0;        // the previous fiscal year
    Date ZenzenkiKishu = 0, ZenzenkiKimatu = 0;  // the year before it

    // --- System accounts by fixed name: account code and user code ---------------------------------
    struct SystemAccount {
        std::string KCODE;
        std::string USERCODE;
    };
    std::map<std::string, SystemAccount> SystemAccounts;
    std::string FumeiUserCode;  // user code of FUMEI_KCODE

    // --- Communication identity 1 (TUSIN_ID), when the table exists --------------------------------
    bool HasTusinId = false;
    std::string TusinHolder;
    std::string TusinPasword;  // as stored; never logged or shown

    // --- Client settings ------------------------------------------------------------------------------
    int KakoMeisaiTorikomi = 0;  // 過去明細取り込み
    int GassanDataKbn = 0;       // 合算データ区分
    int GassanDataSu = 0;        // 合算データ数
    int IkkatsuZeinuki = 0;      // 一括税抜処理
    int KamokuCodeKeta = 0, HojoCodeKeta = 0, BumonCodeKeta = 0;
    int PrintKikanUse = 0;  // 印刷用期間使用区分
    Date PrintKikanStart = 0,
         PrintKikanEnd = 0;   // 印刷用期間（期首）／（期末）: the period the statements print
    int KobetsuGenkaUse = 0;  // 個別原価使用区分
    std::string KobetsuGenkaName;  // 個別原価別名
    int KobetsuGenkaCodeKeta = 0;  // 個別原価コード桁数
    int SharpUse = 0;              // ＃USE
    int Teiritsu250Keika = 0;      // 250%定率法で償却する経過措置
    int Teiritsu200Keika = 0;      // 200%定率法で償却する経過措置

    int BumonCount = 0;  // departments with a non-empty code, when departments are in use

    // --- Data version (newest ACCVERSION row) ---------------------------------------------------------
    int VerMajor = 0, VerMinor1 = 0, VerMinor2 = 0;
};

// The refusal of a data set whose first month of use (KAISINO) is not a month of the year; the
// reader reports it as the details of its failure.
std::string KaisinoOutOfRangeText(int kaisino);

// Reads the basic settings of the open user database into dm.AccInf, sets dm.DataType and
// dm.CodeType and decides the engine layout (dm.fnIsMbData). False after a reported failure.
// `today` is the day the derived current period is counted for.
bool fnGetAccInfo(TDM& dm, Date today);
// As above, for the local calendar day.
bool fnGetAccInfo(TDM& dm);

}  // namespace karuneo::data
