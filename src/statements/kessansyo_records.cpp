/*
 * Clears the three statement records before a load: each is replaced by a value-initialized
 * record, then the shared header is preset from the data set's settings and a timestamp. Reset
 * serves all three record types, and PresetHeader fills their common TKessansyoHeader base. The
 * overloads without a date take the current local date and time.
 */
#include "statements/kessansyo_records.h"

#include <ctime>

#include "data/acc_info.h"

namespace karuneo::statements {
namespace {

// Kimatu2 starts equal to Kimatu; Tegaki, HizukeUmu and the tax accountant's particulars keep
// their cleared values.
void PresetHeader(TKessansyoHeader& h, const data::TACCINF& acc, Date now) {
    h.Kishu = acc.KISHU;
    h.Kimatu = acc.KIMATU;
    h.Kimatu2 = acc.KIMATU;
    h.Hizuke = now;
    h.SKana = acc.SKANA;
    h.Shougou = acc.SHOUGOU;
    h.Post = acc.POST;
    h.Add1 = acc.ADD1;
    h.Add2 = acc.ADD2;
    h.Tel = acc.TEL;
    h.AoAdd1 = acc.AO_ADD1;
    h.AoAdd2 = acc.AO_ADD2;
    h.AoKana = acc.AO_KANA;
    h.AoSimei = acc.AO_SIMEI;
    h.AoGyoushu = acc.AO_GYOUSHU;
    h.AoYago = acc.AO_YAGO;
    h.AoKanyu = acc.AO_KANYU;
    h.AoTel = acc.AO_TEL;
    h.AoShokugyo1 = acc.AO_SHOKUGYO1;
    h.AoShokugyo2 = acc.AO_SHOKUGYO2;
    h.SCode2 = acc.SCODE2;
}

template <typename Rec>
void Reset(Rec& rec, const data::TACCINF& acc, Date now) {
    // Clearing must come first, or the fresh record would wipe the preset header.
    rec = Rec{};
    PresetHeader(rec, acc, now);
}

}  // namespace

Date CurrentDateTime() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_year counts from 1900 and tm_mon from 0, so tm_mon 0 gives month 1; the time of day is
    // then added to the date.
    Date day = EncodeDateOrZero(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return day + EncodeTime(local.tm_hour, local.tm_min, local.tm_sec);
}

void ClearKessansyo(TKojinKessansyoRec& rec, const data::TACCINF& acc, Date now) { Reset(rec, acc, now); }
void ClearKessansyo(TFudosanKessansyoRec& rec, const data::TACCINF& acc, Date now) { Reset(rec, acc, now); }
void ClearKessansyo(TNougyouKessansyoRec& rec, const data::TACCINF& acc, Date now) { Reset(rec, acc, now); }
void ClearKessansyo(TKojinKessansyoRec& rec, const data::TACCINF& acc) { Reset(rec, acc, CurrentDateTime()); }
void ClearKessansyo(TFudosanKessansyoRec& rec, const data::TACCINF& acc) {
    Reset(rec, acc, CurrentDateTime());
}
void ClearKessansyo(TNougyouKessansyoRec& rec, const data::TACCINF& acc) {
    Reset(rec, acc, CurrentDateTime());
}

}  // namespace karuneo::statements
