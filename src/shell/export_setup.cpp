/*
 * Holds the steps shared by the wizard and the batch export: connecting a data set with its
 * checks, copying its basic settings into the export job, and building the summary lines while
 * applying the user's choices to the job. ConnectDataSet must succeed before FillJobFromData reads
 * the data module's settings. BuildSummary must run after FillJobFromData, because it overrides
 * the income kind, tax mode, periods and output file that the fill set or left.
 */
#include "shell/export_setup.h"

#include <cstdio>
#include <filesystem>

#include "core/version.h"
#include "data/error_report.h"
#include "engine/calendar.h"
#include "engine/wareki.h"

namespace karuneo::shell {

namespace fs = std::filesystem;

// The text ends with a question for the wizard; ConnectDataSet keeps only what comes before the
// first "\r\r" as the failure text.
std::string OldDataVersionText(const std::string& requiredVersion) {
    return "このプログラムで処理できるデータバージョンに達していません。\rデータバージョン:" +
           requiredVersion + "以降のデータを選択して下さい。" + "\r" + "\r" +
           "データ選択画面を開き、別のデータを選択しますか？" + "\r";
}

namespace {

constexpr const char* kConnectFailed = "データの接続に失敗しました。";
constexpr const char* kNoDataRight = "このデータを扱う権限がありません。";

}  // namespace

TConnectOutcome ConnectDataSet(data::TDM& dm, const std::string& host, const std::string& dataPath,
                               const std::string& requiredVersion) {
    TConnectOutcome out;
    // Fills the result and all three texts, then returns a copy of the outcome, so each refusal is
    // a single return.
    auto refuse = [&](TConnectResult result, std::string message, std::string failure, std::string hint) {
        out.result = result;
        out.message = std::move(message);
        out.failure = std::move(failure);
        out.hint = std::move(hint);
        return out;
    };
    // Only this refusal returns without calling AccDatDisconnect; each later check releases the
    // connected data set before refusing.
    if (!dm.fnAccDatConnected(host, dataPath, true)) {
        return refuse(
            TConnectResult::ConnectFailed, kConnectFailedText, kConnectFailed,
            "check that the folder " + dataPath +
                " exists and holds the data set's user database, readable and writable by this user");
    }
    if (!data::fnGetAccInfo(dm)) {
        (void)dm.AccDatDisconnect(dataPath, true);
        return refuse(TConnectResult::BasicSettingsFailed, kConnectFailedText, kConnectFailed,
                      "check the basic settings (ACCDEF1) of the user database in " + dataPath);
    }
    if (!dm.fnOpeDataRight()) {
        (void)dm.AccDatDisconnect(dataPath, true);
        return refuse(TConnectResult::NoRight, kNoDataRightText, kNoDataRight,
                      "check the operator's rights to the data set in " + dataPath);
    }
    out.dataVersion = dm.fnGetDataBaseVer();
    if (!VersionAtLeast(out.dataVersion, requiredVersion)) {
        (void)dm.AccDatDisconnect(dataPath, true);
        const std::string text = OldDataVersionText(requiredVersion);
        // The failure text is the two opening lines, without the question; an empty data version
        // shows as "(none)" in the hint.
        return refuse(TConnectResult::OldVersion, text, text.substr(0, text.find("\r\r")),
                      "the data set in " + dataPath + " has data version " +
                          (out.dataVersion.empty() ? std::string("(none)") : out.dataVersion) + "; version " +
                          requiredVersion + " or later is needed");
    }
    out.result = TConnectResult::Connected;
    return out;
}

std::string FillJobFromData(exporting::TComDataExport& job, const data::TACCINF& acc,
                            const std::string& dataPath) {
    job.DataPath = dataPath;
    job.KomonsakiName = acc.SHOUGOU;
    job.FiscalYearNo = acc.NENDO;
    job.PeriodStart = acc.KISHU;
    job.PeriodEnd = acc.KIMATU;
    job.ClosingDay = acc.SIME;
    job.FirstPeriod = acc.StartPeriodIndex;
    job.LastPeriod = acc.CurrentPeriod;
    // LastPeriod and FinalPeriod both start at the current period; BuildSummary may replace all
    // three from choices.period.
    job.FinalPeriod = acc.CurrentPeriod;
    job.ZeinukiKubun = acc.TAXDEFUH;
    job.TaxKanni = acc.TAXKANNI;
    job.TaxJigyou = acc.TAXJIGYOU;
    job.TumiageKubun = 0;
    job.DataType = acc.DATATYPE;
    job.CodeType = acc.CODETYPE;
    // Only DATATYPE 2 gets an income kind: 1 by default, 3 for CODETYPE 2, and 4 for CODETYPE 4.
    // DATATYPE 2 with CODETYPE 4 gives 4, and any other DATATYPE leaves 0.
    job.SyotokuSyurui = 0;
    if (acc.DATATYPE == 2) {
        job.SyotokuSyurui = 1;
        if (acc.CODETYPE == 2)
            job.SyotokuSyurui = 3;
        else if (acc.CODETYPE == 4)
            job.SyotokuSyurui = 4;
    }
    // Kind codes "ST" and "ST_G" need DATATYPE 2. The job is filled in full even when this
    // refuses; an empty return means the data is accepted.
    if ((job.KindCode == "ST" || job.KindCode == "ST_G") && acc.DATATYPE != 2) return kNotIndividualText;
    return {};
}

namespace {

// Output longer than the buffer is cut to 511 bytes. The pattern must hold exactly one "%s".
std::string format(const char* pattern, const std::string& a) {
    char buf[512];
    std::snprintf(buf, sizeof buf, pattern, a.c_str());
    return buf;
}

// Kinds 1 to 4 have a label; any other kind, 0 included, gives nullptr, and the summary then
// leaves out the kind line.
const char* incomeKindWord(int kind) {
    switch (kind) {
        case 1:
            return "営業所得用";
        case 2:
            return "その他所得用";
        case 3:
            return "不動産所得用";
        case 4:
            return "農業所得用";
        default:
            return nullptr;
    }
}

}  // namespace

std::vector<std::string> BuildSummary(exporting::TComDataExport& job, const TSummaryChoices& choices) {
    // Starts from the default era context and overrides only its era display for every date in the
    // summary.
    TWarekiContext era = DefaultWarekiContext();
    era.era_display = choices.eraDisplay;
    auto kanji = [&](const char* pattern, Date d) { return FormatDateKanji(pattern, 1, d, era); };

    std::vector<std::string> lines;
    lines.push_back("【連動元情報】");
    lines.push_back(format(" 会社名        : %s", job.KomonsakiName));
    // A fiscal year number of zero or less is shown as "-".
    if (job.FiscalYearNo > 0) {
        lines.push_back(" 会計年度      : " + std::to_string(job.FiscalYearNo) + " 期");
    } else {
        lines.push_back(" 会計年度      : - 期");
    }
    lines.push_back(" 会計期間      : " + kanji("yyyy年m月d日", job.PeriodStart) + " ～ " +
                    kanji("yyyy年m月d日", job.PeriodEnd));

    // Only the general kinds 1 and 2 can be switched by the choice; kinds 3, 4 and 0 stay as
    // FillJobFromData set them.
    if (job.SyotokuSyurui == 1 || job.SyotokuSyurui == 2) {
        if (choices.generalIncomeKind) job.SyotokuSyurui = *choices.generalIncomeKind;
    }
    job.UtiwakeUmu = choices.breakdowns;
    lines.push_back("");
    lines.push_back("【ﾃﾞｰﾀ区分】");
    if (const char* word = incomeKindWord(job.SyotokuSyurui))
        lines.push_back(format(" 所得種類      : %s", word));

    // An income-tax file always covers the data's whole business year. The agriculture statement
    // is read in the data's own tax mode whatever is chosen, so the job keeps that mode and the
    // line below tells what the file will hold.
    if (job.SyotokuSyurui != 4) job.ZeinukiKubun = choices.taxExclusive;
    if (choices.period) {
        job.FirstPeriod = choices.period->first;
        job.LastPeriod = choices.period->last;
        job.FinalPeriod = choices.period->final;
    }
    lines.push_back("");
    lines.push_back("【計算条件】");
    // The end of the calculation range uses a two-digit year pattern, while the accounting period
    // above uses four digits.
    lines.push_back(" 計算対象期間  : " + kanji("yyyy年m月", job.PeriodStart) + " ～ " +
                    kanji("yy年m月", job.PeriodEnd));
    lines.push_back(job.ZeinukiKubun == 1 ? " 消費税計算区分: 税抜き" : " 消費税計算区分: 税込み");

    // With a caller, the output file is left as it was and no file section is listed.
    if (!choices.hasCaller) {
        fs::path out(choices.outputFile);
        // A bare name such as "out.txt" goes into documentDir; a path with any folder part,
        // relative or absolute, is kept as given.
        if (!out.has_parent_path()) out = fs::path(choices.documentDir) / out;
        job.OutputFile = out.string();
        lines.push_back("");
        lines.push_back("【中間ﾌｧｲﾙ】");
        lines.push_back(" " + job.OutputFile);
    }
    return lines;
}

}  // namespace karuneo::shell
