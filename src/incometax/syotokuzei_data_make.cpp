#include "incometax/syotokuzei_data_make.h"

#include <stdexcept>
#include <string>

#include "export/com_data_export.h"
#include "incometax/fudosan_body.h"
#include "incometax/ippan_layout.h"
#include "incometax/ippan_body.h"
#include "incometax/nougyou_body.h"
#include "incometax/syotokuzei_text.h"

namespace karuneo::incometax {

using exporting::TXmlNode;
using exporting::TXmlSaveDoc;
using statements::TKojinKessansyoRec;
using statements::TTaisyakuTaisyouhyoRec;

namespace {

// Rows of the copy tables: the lines before the final ones, which are never written.
constexpr int kSonekiCopyRows = 44;
constexpr int kSeizoCopyRows = 25;

template <typename Table>
void CopyByTable(const std::vector<int>& copyTable, const Table& lines, std::vector<Amount>& out) {
    for (std::size_t i = 0; i < copyTable.size(); ++i) {
        if (copyTable[i] == kNotWritten) continue;
        out.at(static_cast<std::size_t>(copyTable[i])) = lines[static_cast<int>(i) + 1].Kingaku;
    }
}

template <typename Elements>
void WriteAmounts(TXmlSaveDoc& doc, TXmlNode parent, const Elements& elements,
                  const std::vector<Amount>& values) {
    std::size_t i = 0;
    for (const auto& e : elements) doc.AddValue(parent, e.element, AmountText(values.at(i++)));
}

template <typename Elements, typename Table>
void WriteNames(TXmlSaveDoc& doc, TXmlNode parent, const Elements& elements, const Table& lines) {
    for (const auto& e : elements)
        doc.AddValue(parent, e.element, FixedWidthText(lines[e.line].Name, kSpareNameWidth));
}

const TTaisyakuTaisyouhyoRec& TaisyakuLine(const TKojinKessansyoRec& rec, TTaisyakuSide side, int line) {
    return side == TTaisyakuSide::Sisan ? rec.Sisan[line] : rec.Fusai[line];
}

}  // namespace

int TSyotokuZeiDataMake::MakeSyotokuZeiData(TXmlSaveDoc& doc, int syotokuSyurui, int zeiKubun) {
    Kekka = kKekkaNotMade;
    SyotokuSyurui = syotokuSyurui;
    ZeiKubun = zeiKubun;

    const bool ippan = syotokuSyurui == kEigyouSyotoku || syotokuSyurui == kSonotaSyotoku;
    if (ippan) {
        if (IppanRec == nullptr) throw std::logic_error("MakeSyotokuZeiData: no general statement record");
        CopyIppan(*IppanRec);
    } else if (syotokuSyurui == kFudosanSyotoku) {
        if (FudosanRec == nullptr || FudosanList == nullptr)
            throw std::logic_error("MakeSyotokuZeiData: no real-estate statement record");
        CopyFudosan(*FudosanRec, SonekiData, TaisyakuData);
    } else if (syotokuSyurui == kNougyouSyotoku) {
        if (NougyouRec == nullptr) throw std::logic_error("MakeSyotokuZeiData: no agriculture statement record");
        CopyNougyou(*NougyouRec, SonekiData, TaisyakuData);
    }

    TXmlNode data = doc.AddGroup(nullptr, "DATA");
    if (ippan) {
        WriteIppan(doc, data, *IppanRec);
        Kekka = kKekkaMade;
    } else if (syotokuSyurui == kFudosanSyotoku) {
        WriteFudosan(doc, data, *FudosanRec, *FudosanList, SonekiData, TaisyakuData, UtiwakeUmu);
        Kekka = kKekkaMade;
    } else if (syotokuSyurui == kNougyouSyotoku) {
        WriteNougyou(doc, data, *NougyouRec, SonekiData, TaisyakuData, UtiwakeUmu, Kishu, Gengo);
        Kekka = kKekkaMade;
    }
    return Kekka;
}

void TSyotokuZeiDataMake::CopyIppan(const TKojinKessansyoRec& rec) {
    SonekiData.assign(kSonekiAmounts.size(), Amount());
    TukibetuData.assign(kTukibetuAmounts.size(), Amount());
    TaisyakuData.assign(TaisyakuAmounts().size(), Amount());
    SeizoData.assign(kSeizoAmounts.size(), Amount());

    static const std::vector<int> sonekiCopy = CopyTable(kSonekiAmounts, kSonekiCopyRows);
    static const std::vector<int> seizoCopy = CopyTable(kSeizoAmounts, kSeizoCopyRows);
    CopyByTable(sonekiCopy, rec.Soneki, SonekiData);
    CopyByTable(seizoCopy, rec.Seizo, SeizoData);

    for (std::size_t i = 0; i < kTukibetuAmounts.size(); ++i) {
        const auto& e = kTukibetuAmounts[i];
        const auto& row = rec.Tukibetu[e.row];
        TukibetuData[i] = e.side == TTukiSide::Uriage ? row.Uriage : row.Siire;
    }
    const auto& taisyaku = TaisyakuAmounts();
    for (std::size_t i = 0; i < taisyaku.size(); ++i) {
        const auto& e = taisyaku[i];
        const TTaisyakuTaisyouhyoRec& line = TaisyakuLine(rec, e.side, e.line);
        TaisyakuData[i] = e.zan == TZan::Kishu ? line.KishuZan : line.KimatuZan;
    }
}

void TSyotokuZeiDataMake::WriteIppan(TXmlSaveDoc& doc, TXmlNode data, const TKojinKessansyoRec& rec) const {
    TXmlNode body = doc.AddGroup(data, SyotokuSyurui == kEigyouSyotoku ? "EIGYOUSYOTOKU" : "SONOTASYOTOKU");

    TXmlNode soneki = doc.AddGroup(body, "SONEKIKEISANSYO");
    WriteAmounts(doc, soneki, kSonekiAmounts, SonekiData);
    WriteNames(doc, soneki, kSonekiNames, rec.Soneki);

    WriteAmounts(doc, doc.AddGroup(body, "TUKIBETUURIAGESHIIRE"), kTukibetuAmounts, TukibetuData);

    TXmlNode taisyaku = doc.AddGroup(body, "TAISYAKUTAISYOUHYO");
    WriteAmounts(doc, taisyaku, TaisyakuAmounts(), TaisyakuData);
    for (const TTaisyakuNameElement& e : kTaisyakuNames)
        doc.AddValue(taisyaku, e.element,
                     FixedWidthText(TaisyakuLine(rec, e.side, e.line).Name, kSpareNameWidth));

    TXmlNode seizo = doc.AddGroup(body, "SEIZOUGENKA");
    WriteAmounts(doc, seizo, kSeizoAmounts, SeizoData);
    WriteNames(doc, seizo, kSeizoNames, rec.Seizo);

    if (UtiwakeUmu) WriteIppanSchedules(doc, body, rec);

    TXmlNode other = doc.AddGroup(body, "OTHER");
    doc.AddValue(other, "KANYUUDANTAIMEI", rec.AoKanyu);
}

}  // namespace karuneo::incometax
