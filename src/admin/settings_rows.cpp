/*
 * Builds the two settings tables of a generated data set: one ACCDEF1 row of fixed values and
 * values that depend on the books kind, and the ACCREG rows of client settings. ChooseSettings
 * makes the few random choices from the options seed. BasicSettingsTable then writes those choices
 * into the TAXDEFUH, TAXU_HASUU, TAXH_HASUU, NENDO and KURIKOSI columns, so a caller picks the
 * settings first and passes the same SettingsChoice on. The period in both tables runs from 1
 * January to 31 December of the options year.
 */
#include "admin/settings_rows.h"

#include <cstdio>
#include <utility>

#include "admin/generator_internal.h"

namespace karuneo::admin {
namespace {

struct Particulars {
    const char* shougou;
    const char* kana;
    const char* gyoushu;
    const char* yago;
    const char* shokugyo;
};

// Returns the particulars of the kind. The real-estate and corporate books leave the yago empty,
// and the corporate books also leave the shokugyo empty. A value outside the four enumerators
// falls through the switch and gets all-empty strings.
Particulars ParticularsOf(BooksKind kind) {
    switch (kind) {
        case BooksKind::General:
            return {"山田商店", "ﾔﾏﾀﾞｼｮｳﾃﾝ", "小売業", "山田商店", "食料品小売"};
        case BooksKind::RealEstate:
            return {"山田不動産", "ﾔﾏﾀﾞﾌﾄﾞｳｻﾝ", "不動産賃貸業", "", "不動産賃貸"};
        case BooksKind::Agriculture:
            return {"山田農園", "ﾔﾏﾀﾞﾉｳｴﾝ", "農業", "山田農園", "果樹・稲作"};
        case BooksKind::Corporate:
            return {"株式会社山田商事", "ｶﾌﾞｼｷｶﾞｲｼｬﾔﾏﾀﾞｼｮｳｼﾞ", "卸売業", "", ""};
    }
    return {"", "", "", "", ""};
}

}  // namespace

// Zero-pads each part into a 16-byte buffer, so a date of 5 March 2024 becomes "2024/03/05".
std::string DateText(Date date) {
    const DateParts d = DecodeDate(date);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", d.year, d.month, d.day);
    return buf;
}

SettingsChoice ChooseSettings(const GenerateOptions& options) {
    // The options seed is XORed with a fixed constant before it seeds this generator.
    detail::Rng rng(options.seed ^ 0x5EEDULL);
    SettingsChoice c;
    // Sole proprietors get 0 and every other kind gets 1. KURIKOSI1 and KURIKOSI2 in
    // BasicSettingsTable repeat the same value.
    c.taxDefault = IsSoleProprietor(options.kind) ? 0 : 1;
    c.taxuHasuu = 0;
    // Only the input-tax rounding and the NENDO value are drawn at random. The output-tax rounding
    // stays 0.
    c.taxhHasuu = static_cast<int>(rng.between(0, 1));
    c.nendo = static_cast<int>(rng.between(3, 25));
    return c;
}

// Lists ACCDEF1 as name-and-value pairs so that each column sits next to its value. The loop at
// the end splits the pairs into the column list and a single row, which keeps the two the same
// length and in the same order.
Table BasicSettingsTable(const GenerateOptions& o, const SettingsChoice& c) {
    const Particulars p = ParticularsOf(o.kind);
    // The period is the calendar year of the options. ZZKISHU and ZKISHU below start the two years
    // before it, and KAISI starts on the first day of the start month.
    const Date kishu = EncodeDateOrZero(o.year, 1, 1);
    const Date kimatu = EncodeDateOrZero(o.year, 12, 31);
    const std::string address = o.kind == BooksKind::Agriculture ? "長野県上田市中之条５６７番地"
                                                                 : "東京都品川区西五反田二丁目１番１号";
    std::vector<std::pair<std::string, Value>> cols = {
        {"REC", std::int64_t{1}},
        {"GROUPID", std::int64_t{10000}},
        {"ENTTEXT", std::string(p.shougou)},
        {"TANTOU", std::int64_t{10001}},
        {"GYOUSHU", std::string(p.gyoushu)},
        {"DATATYPE", std::int64_t{DataTypeOf(o.kind)}},
        {"CODETYPE", std::int64_t{CodeTypeOf(o.kind)}},
        {"SCODE1", std::string("")},
        {"SCODE2", std::string("")},
        {"SKANA", std::string(p.kana)},
        {"SHOUGOU", std::string(p.shougou)},
        {"POST", std::string(o.kind == BooksKind::Agriculture ? "386-0000" : "141-0031")},
        {"ADD1", address},
        {"ADD2", std::string("")},
        {"TEL", std::string("03-1234-5678")},
        {"AO_ADD1", address},
        {"AO_ADD2", std::string("")},
        {"AO_KANA", std::string("ﾔﾏﾀﾞ ﾀﾛｳ")},
        {"AO_SIMEI", std::string("山田　太郎")},
        {"AO_GYOUSHU", std::string(p.gyoushu)},
        {"AO_YAGO", std::string(p.yago)},
        {"AO_KANYU", std::string(IsSoleProprietor(o.kind) ? "品川青色申告会" : "")},
        {"AO_TEL", std::string("03-1234-5678")},
        {"AO_SHOKUGYO1", std::string(p.shokugyo)},
        {"AO_SHOKUGYO2", std::string("")},
        {"ZZKISHU", Timestamp{EncodeDateOrZero(o.year - 2, 1, 1)}},
        {"ZKISHU", Timestamp{EncodeDateOrZero(o.year - 1, 1, 1)}},
        {"NENDO", std::int64_t{c.nendo}},
        {"KISHU", Timestamp{kishu}},
        {"KIMATU", Timestamp{kimatu}},
        {"KAISI", Timestamp{EncodeDateOrZero(o.year, StartMonthOf(o), 1)}},
        {"SIME", std::int64_t{99}},
        {"KAISINO", std::int64_t{StartMonthOf(o)}},
        // The rates and their first days: 3 %, 5 %, 8 %, then 10 % and the reduced 8 %.
        {"OLD_TAX_RATE1", Amount::fromYen(3)},
        {"OLD_TAX_RATE2", Amount::fromYen(5)},
        {"OLD_TAX_RATE3", Amount::fromYen(8)},
        {"OLD_TAX_RATE4", Amount::fromYen(10)},
        {"OLD_TAX_RATE5", Amount::fromYen(8)},
        {"NEW_TAX_RATE1", Amount::fromYen(3)},
        {"NEW_TAX_RATE2", Amount::fromYen(5)},
        {"NEW_TAX_RATE3", Amount::fromYen(8)},
        {"NEW_TAX_RATE4", Amount::fromYen(10)},
        {"NEW_TAX_RATE5", Amount::fromYen(8)},
        {"CHG_DAYS1", Timestamp{EncodeDateOrZero(1989, 4, 1)}},
        {"CHG_DAYS2", Timestamp{EncodeDateOrZero(1997, 4, 1)}},
        {"CHG_DAYS3", Timestamp{EncodeDateOrZero(2014, 4, 1)}},
        {"CHG_DAYS4", Timestamp{EncodeDateOrZero(2019, 10, 1)}},
        {"CHG_DAYS5", Timestamp{EncodeDateOrZero(2019, 10, 1)}},
        {"CALCU", std::int64_t{1}},
        {"TAXU_HASUU", std::int64_t{c.taxuHasuu}},
        {"TAXH_HASUU", std::int64_t{c.taxhHasuu}},
        {"TAXDEFUH", std::int64_t{c.taxDefault}},
        {"TAXKANNI", std::int64_t{0}},
        {"TAXJIGYOU", std::int64_t{0}},
        {"SITEN", std::int64_t{0}},
        {"BUMON", std::int64_t{0}},
        {"DATALOCK", std::int64_t{0}},
        {"FUMEI_KCODE", std::string("9910")},
        // Only the general books with edge cases keep a manufacturing cost (a named spare line).
        {"GENKA_USE", std::int64_t{o.edgeCases && o.kind == BooksKind::General ? 1 : 0}},
        {"GENKA_HWORD1", std::string("製造原価")},
        {"GENKA_HWORD2", std::string("製造原価報告書")},
        {"GENKA_HWORD3", std::string("材料費")},
        {"GENKA_HWORD4", std::string("労務費")},
        {"GENKA_HWORD5", std::string("製造経費")},
        {"GENKA_HWORD6", std::string("外注加工費")},
        {"KURIKOSI1", std::int64_t{c.taxDefault}},
        {"KURIKOSI2", std::int64_t{c.taxDefault}},
    };
    Table t;
    t.name = "ACCDEF1";
    std::vector<Value> row;
    // Each value is moved out of cols, which is not read again after this loop.
    for (auto& [name, value] : cols) {
        t.columns.push_back(name);
        row.push_back(std::move(value));
    }
    t.rows.push_back(std::move(row));
    return t;
}

// Every ACCREG cell is text, even the integers and dates, with the kind of value named in ATYPE.
// The lambda appends to t by reference.
Table ClientSettingsTable(const GenerateOptions& o) {
    Table t;
    t.name = "ACCREG";
    t.columns = {"AGROUP", "ACODE", "ATYPE", "ATEXT"};
    auto add = [&](const char* group, const char* code, const char* type, std::string text) {
        t.rows.push_back({std::string(group), std::string(code), std::string(type), std::move(text)});
    };
    const char* basic = "基本設定";
    // The ten integer settings of the basic group all start at "0".
    for (const char* name :
         {"過去明細取り込み", "合算データ区分", "合算データ数", "一括税抜処理", "科目コード桁数",
          "補助コード桁数", "部門コード桁数", "印刷用期間使用区分", "個別原価使用区分", "個別原価コード桁数"})
        add(basic, name, "整数", "0");
    // The printing period is written in DateText's form, for example "2024/01/01" to "2024/12/31"
    // for the year 2024.
    add(basic, "印刷用期間（期首）", "日付", DateText(EncodeDateOrZero(o.year, 1, 1)));
    add(basic, "印刷用期間（期末）", "日付", DateText(EncodeDateOrZero(o.year, 12, 31)));
    add(basic, "個別原価別名", "文字", "個別原価");
    // The two depreciation settings are the only rows outside the basic group. Both are 0.
    add("減価償却設定", "250%定率法で償却する経過措置", "整数", "0");
    add("減価償却設定", "200%定率法で償却する経過措置", "整数", "0");
    return t;
}

}  // namespace karuneo::admin
