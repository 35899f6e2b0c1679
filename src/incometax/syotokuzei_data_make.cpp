/*
 * Builds the income-tax "DATA" element in two passes chosen by the income kind. First the kind's
 * statement record is copied into the shared output lists (SonekiData and TaisyakuData, plus
 * TukibetuData and SeizoData for the general kinds). Then "DATA" is added and the matching writer
 * reads those lists back.
 */
#include "incometax/syotokuzei_data_make.h"

#include <stdexcept>

#include "incometax/fudosan_body.h"
#include "incometax/ippan_body.h"
#include "incometax/nougyou_body.h"

namespace karuneo::incometax {

using exporting::TXmlNode;
using exporting::TXmlSaveDoc;

int TSyotokuZeiDataMake::MakeSyotokuZeiData(TXmlSaveDoc& doc, int syotokuSyurui, int zeiKubun) {
    // Reset first, so a run with a kind outside 1-4 reports 3 even after an earlier successful
    // run.
    Kekka = kKekkaNotMade;
    SyotokuSyurui = syotokuSyurui;
    ZeiKubun = zeiKubun;

    // Kinds 1 and 2 share the general record and writer and differ only in the group name given to
    // WriteIppan.
    const bool ippan = syotokuSyurui == kEigyouSyotoku || syotokuSyurui == kSonotaSyotoku;
    if (ippan) {
        if (IppanRec == nullptr) throw std::logic_error("MakeSyotokuZeiData: no general statement record");
        CopyIppan(*IppanRec, SonekiData, TukibetuData, TaisyakuData, SeizoData);
    } else if (syotokuSyurui == kFudosanSyotoku) {
        if (FudosanRec == nullptr || FudosanList == nullptr)
            throw std::logic_error("MakeSyotokuZeiData: no real-estate statement record");
        CopyFudosan(*FudosanRec, SonekiData, TaisyakuData);
    } else if (syotokuSyurui == kNougyouSyotoku) {
        if (NougyouRec == nullptr)
            throw std::logic_error("MakeSyotokuZeiData: no agriculture statement record");
        CopyNougyou(*NougyouRec, SonekiData, TaisyakuData);
    }

    // Added even for an unknown kind, which leaves an empty "DATA".
    TXmlNode data = doc.AddGroup(nullptr, "DATA");
    if (ippan) {
        WriteIppan(doc, data, syotokuSyurui == kEigyouSyotoku ? "EIGYOUSYOTOKU" : "SONOTASYOTOKU", *IppanRec,
                   SonekiData, TukibetuData, TaisyakuData, SeizoData, UtiwakeUmu);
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

}  // namespace karuneo::incometax
