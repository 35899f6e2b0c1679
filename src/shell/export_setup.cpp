#include "shell/export_setup.h"

#include <cstdio>
#include <filesystem>

#include "core/version.h"
#include "data/error_report.h"
#include "engine/calendar.h"
#include "engine/wareki.h"

namespace karuneo::shell {

namespace fs = std::filesystem;

std::string OldDataVersionText(const std::string& requiredVersion) {
    return "このプログラムで処理できるデータバージョンに達していません。\rデータバージョン:" + requiredVersion +
           "以降のデータを選択して下さい。" + "\r" + "\r" + "データ選択画面を開き、別のデータを選択しますか？" + "\r";
}

TConnectOutcome ConnectDataSet(data::TDM& dm, const std::string& host, const std::string& dataPath,
                               const std::string& requiredVersion) {
    TConnectOutcome out;
    if (!dm.fnAccDatConnected(host, dataPath, true)) {
        out.result = TConnectResult::ConnectFailed;
        out.message = kConnectFailedText;
        return out;
    }
    if (!data::fnGetAccInfo(dm)) {
        dm.AccDatDisconnect(dataPath, true);
        out.result = TConnectResult::BasicSettingsFailed;
        out.message = kConnectFailedText;
        return out;
    }
    if (!dm.fnOpeDataRight()) {
        dm.AccDatDisconnect(dataPath, true);
        out.result = TConnectResult::NoRight;
        out.message = kNoDataRightText;
        return out;
    }
    out.dataVersion = dm.fnGetDataBaseVer();
    if (!VersionAtLeast(out.dataVersion, requiredVersion)) {
        dm.AccDatDisconnect(dataPath, true);
        out.result = TConnectResult::OldVersion;
        out.message = OldDataVersionText(requiredVersion);
        return out;
    }
    out.result = TConnectResult::Connected;
    return out;
}

std::string FillJobFromData(exporting::TComDataExport& job, const data::TACCINF& acc, const std::string& dataPath) {
    job.DataPath = dataPath;
    job.KomonsakiName = acc.SHOUGOU;
    job.FiscalYearNo = acc.NENDO;
    job.PeriodStart = acc.KISHU;
    job.PeriodEnd = acc.KIMATU;
    job.ClosingDay = acc.SIME;
    job.FirstPeriod = acc.StartPeriodIndex;
    job.LastPeriod = acc.CurrentPeriod;
    job.FinalPeriod = acc.CurrentPeriod;
    job.ZeinukiKubun = acc.TAXDEFUH;
    job.TaxKanni = acc.TAXKANNI;
    job.TaxJigyou = acc.TAXJIGYOU;
    job.TumiageKubun = 0;
    job.DataType = acc.DATATYPE;
    job.CodeType = acc.CODETYPE;
    job.SyotokuSyurui = 0;
    if (acc.DATATYPE == 2) {
        job.SyotokuSyurui = 1;
        if (acc.CODETYPE == 2) job.SyotokuSyurui = 3;
        else if (acc.CODETYPE == 4) job.SyotokuSyurui = 4;
    }
    if ((job.KindCode == "ST" || job.KindCode == "ST_G") && acc.DATATYPE != 2) return kNotIndividualText;
    return {};
}

namespace {

std::string format(const char* pattern, const std::string& a) {
    char buf[512];
    std::snprintf(buf, sizeof buf, pattern, a.c_str());
    return buf;
}

const char* incomeKindWord(int kind) {
    switch (kind) {
        case 1: return "営業所得用";
        case 2: return "その他所得用";
        case 3: return "不動産所得用";
        case 4: return "農業所得用";
        default: return nullptr;
    }
}

}  // namespace

std::vector<std::string> BuildSummary(exporting::TComDataExport& job, const TSummaryChoices& choices) {
    TWarekiContext era = DefaultWarekiContext();
    era.era_display = choices.eraDisplay;
    auto kanji = [&](const char* pattern, Date d) { return FormatDateKanji(pattern, 1, d, era); };

    std::vector<std::string> lines;
    lines.push_back("【連動元情報】");
    lines.push_back(format(" 会社名        : %s", job.KomonsakiName));
    if (job.FiscalYearNo > 0) {
        lines.push_back(" 会計年度      : " + std::to_string(job.FiscalYearNo) + " 期");
    } else {
        lines.push_back(" 会計年度      : - 期");
    }
    lines.push_back(" 会計期間      : " + kanji("yyyy年m月d日", job.PeriodStart) + " ～ " +
                    kanji("yyyy年m月d日", job.PeriodEnd));

    if (job.SyotokuSyurui == 1 || job.SyotokuSyurui == 2) {
        if (choices.generalIncomeKind) job.SyotokuSyurui = *choices.generalIncomeKind;
    }
    job.UtiwakeUmu = choices.breakdowns;
    lines.push_back("");
    lines.push_back("【ﾃﾞｰﾀ区分】");
    if (const char* word = incomeKindWord(job.SyotokuSyurui)) lines.push_back(format(" 所得種類      : %s", word));

    // An income-tax file always covers the data's whole business year.
    job.ZeinukiKubun = choices.taxExclusive;
    lines.push_back("");
    lines.push_back("【計算条件】");
    lines.push_back(" 計算対象期間  : " + kanji("yyyy年m月", job.PeriodStart) + " ～ " + kanji("yy年m月", job.PeriodEnd));
    lines.push_back(job.ZeinukiKubun == 1 ? " 消費税計算区分: 税抜き" : " 消費税計算区分: 税込み");

    if (!choices.hasCaller) {
        fs::path out(choices.outputFile);
        if (!out.has_parent_path()) out = fs::path(choices.documentDir) / out;
        job.OutputFile = out.string();
        lines.push_back("");
        lines.push_back("【中間ﾌｧｲﾙ】");
        lines.push_back(" " + job.OutputFile);
    }
    return lines;
}

}  // namespace karuneo::shell
