// The frame every intermediate file shares: "REPORT" with "SYSTEM" (who links what) and
// "BASIC" (the client and the business year), before the kind's body.
#include <string>

#include "core/date_format.h"
#include "export/com_data_export.h"

namespace karuneo::exporting {

namespace {

// Both ends of the business year go through here, so FROM and TO share one eight-digit
// year-month-day form.
std::string YyyyMmDd(Date date) { return FormatDateTime("yyyymmdd", date); }

// An exact, case-sensitive comparison against each entry in turn; an empty set gives false.
bool OneOf(std::string_view prefix, std::initializer_list<std::string_view> set) {
    for (std::string_view s : set) {
        if (prefix == s) return true;
    }
    return false;
}

// The file's code of the depreciation rounding: 0 (round down) is "1", 1 is "3", 2 is "2".
std::string HasuuSyoukyakuCode(int rounding) {
    // Any value other than 1 or 2, including one outside the documented range such as 5, falls to
    // "1".
    switch (rounding) {
        case 1:
            return "3";
        case 2:
            return "2";
        default:
            return "1";
    }
}

// The codes are fixed and read nothing from the job. Called after the year range, the PATTERN
// group follows JIGYOUNENDOTO inside BASIC.
void AddPatternBlock(TXmlSaveDoc& doc, TXmlNode basic) {
    TXmlNode pattern = doc.AddGroup(basic, "PATTERN");
    TXmlNode bs = doc.AddGroup(pattern, "BS");
    doc.AddValue(doc.AddGroup(bs, "CA"), "Doubtful", "A2");
    doc.AddValue(doc.AddGroup(bs, "PPE"), "DepImp", "B6");
    TXmlNode ioa = doc.AddGroup(bs, "IOA");
    doc.AddValue(ioa, "Doubtful", "C2");
    doc.AddValue(ioa, "DepImp", "D6");
    TXmlNode pl = doc.AddGroup(pattern, "PL");
    doc.AddValue(pl, "Sales", "E3");
    doc.AddValue(pl, "Cos", "F1");
    doc.AddValue(pl, "Sga", "G1");
}

}  // namespace

// Must run before SetBasicNode and MakeDataNode: their groups with a null parent attach to the
// root made here, and AddGroup throws EXmlError when there is none. The empty namespace adds no
// xmlns attribute.
void TComDataExport::SetSystemNode(TXmlSaveDoc& doc) const {
    doc.AddRoot("REPORT", "");
    TXmlNode system = doc.AddGroup(nullptr, "SYSTEM");
    doc.AddValue(system, "GYOUMUPREFIX", GyoumuPrefix);
    doc.AddValue(system, "VERSION", std::to_string(EnvelopeVersion));
    doc.AddValue(system, "FUNCTIONID", std::to_string(FunctionId));
    doc.AddValue(system, "CONNECTEDPROGRAMVER", ConnectedProgramVer);
    doc.AddValue(system, "PROGRAMNAME", ProductName);
    doc.AddValue(system, "PROGRAMVER", ProductVersion);
}

// The prefix picks the branch, and the first branch that matches writes the whole node.
// KOMONSAKINAME is added before any check, so it is already in the document when the prefix error
// is thrown.
void TComDataExport::SetBasicNode(TXmlSaveDoc& doc) const {
    TXmlNode basic = doc.AddGroup(nullptr, "BASIC");
    doc.AddValue(basic, "KOMONSAKINAME", KomonsakiName);
    const std::string& p = GyoumuPrefix;
    const std::string from = YyyyMmDd(PeriodStart);
    const std::string to = YyyyMmDd(PeriodEnd);

    // These prefixes carry only the business year; HJ21 and RC25 add the pattern block after it.
    if (OneOf(p, {"HJ16", "HJ13", "UG16", "UG13", "HJ18", "HJ19", "HJ21", "RC25"})) {
        doc.AddValue(basic, "JIGYOUNENDOFROM", from);
        doc.AddValue(basic, "JIGYOUNENDOTO", to);
        if (p == "HJ21" || p == "RC25") AddPatternBlock(doc, basic);
        return;
    }
    // Example: TaxKanni 3, TumiageKubun 0, DataType 1 give KAZEIKUBUN "2", URIAGEZEIGAKUKEISAN "1"
    // and an empty SHIIREZEIGAKUKEISAN. Any DataType other than 2, including 0, writes
    // HOUJINKOJINKUBUN "1".
    if (OneOf(p, {"SY13", "SY26"})) {
        const bool kanni = TaxKanni != 0;
        const bool tumiage = TumiageKubun == 1;
        doc.AddValue(basic, "JIGYOUNENDOFROM", from);
        doc.AddValue(basic, "JIGYOUNENDOTO", to);
        doc.AddValue(basic, "HOUJINKOJINKUBUN", DataType == 2 ? "2" : "1");
        doc.AddValue(basic, "KAZEIKUBUN", kanni ? "2" : "1");
        doc.AddValue(basic, "KEIKASHOCHIKAZEISHISAN", p == "SY13" ? "2" : "1");
        doc.AddValue(basic, "URIAGEZEIGAKUKEISAN", tumiage ? "2" : "1");
        doc.AddValue(basic, "SHIIREZEIGAKUKEISAN", kanni ? "" : (tumiage ? "2" : "1"));
        return;
    }
    // SYOTOKUSYURUI is the stored number as it stands, with no range check.
    if (p == "ST14" && (FunctionId == 1 || FunctionId == 3)) {
        doc.AddValue(basic, "AOSIROKUBUN", "1");
        doc.AddValue(basic, "JIGYOUNENDOFROM", from);
        doc.AddValue(basic, "JIGYOUNENDOTO", to);
        doc.AddValue(basic, "SYOTOKUSYURUI", std::to_string(SyotokuSyurui));
        return;
    }
    if (p == "ST14" && (FunctionId == 2 || FunctionId == 4)) {
        doc.AddValue(basic, "JIGYOUNENDOFROM", from);
        doc.AddValue(basic, "JIGYOUNENDOTO", to);
        doc.AddValue(basic, "HASUU_SYOUKYAKU", HasuuSyoukyakuCode(HasuuSyoukyaku));
        return;
    }
    // Reached for any prefix outside the lists, and also for ST14 with a function id other than 1
    // to 4, such as 5.
    throw EDataExportError("業務Prefixが条件に加えられていません。", "SetBasicNode(BASICﾉｰﾄﾞを作成)",
                           kExportPrefixErrorCode);
}

}  // namespace karuneo::exporting
