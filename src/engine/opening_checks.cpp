/*
 * Produces the warning texts for books that start during the fiscal year. OpeningDetailNotes works
 * on the loaded source rows alone. CheckCarriedTax asks the user database for two debit-signed tax
 * sums in one query and hands them to CarriedTaxNote, which turns any difference into a note.
 */
#include "engine/opening_checks.h"

#include "db/statement.h"

namespace karuneo::engine {

std::vector<std::string> OpeningDetailNotes(const std::vector<TSourceRow>& rows, int periodsBefore) {
    std::vector<std::string> notes;
    if (periodsBefore <= 0) return notes;
    for (const TSourceRow& r : rows) {
        // Lines of group 9900 are not checked.
        if (r.GROUPM1 == "9900") continue;
        Amount detail;
        // ZANP is indexed from 1 and the sum stops at 15. Example: periodsBefore 4, KISHU0 100 and
        // ZANP[1..4] of 10, 20, 0 and 5 give a detail of 35, so KAISIZAN must be 135 for no note.
        for (int j = 1; j <= periodsBefore && j <= 15; ++j) detail += r.ZANP[static_cast<std::size_t>(j)];
        const Amount moved = r.KAISIZAN - r.KISHU0;
        if (moved == detail) continue;
        notes.push_back("期中開始の決算書項目「" + r.KNAME + "」: 開始残高 " + r.KAISIZAN.toString() +
                        " 円が期首残高 " + r.KISHU0.toString() + " 円と開始前の月別金額 " +
                        detail.toString() + " 円の合計と一致しません。差額 " + (moved - detail).toString() +
                        " 円は月別の金額に含まれず、税抜きではその消費税を除けません。");
    }
    return notes;
}

std::optional<std::string> CarriedTaxNote(Amount carried, Amount received) {
    if (carried == received) return std::nullopt;
    return "期中開始前の消費税 " + carried.toString() + " 円（借方を正）のうち " +
           (carried - received).toString() +
           " 円は開始前の税区分別集計にないため、税抜きの仮受消費税・仮払消費税に振り替えられていません。"
           "貸借対照表の合計はその分一致しません。";
}

std::optional<std::string> CheckCarriedTax(db::Database& database, db::Transaction& tr, int periodsBefore) {
    // Books that start with the fiscal year have nothing carried in, so no query runs.
    if (periodsBefore <= 0) return std::nullopt;
    // The tax the accounts on statement lines carried in (by their nature, so debit-natured
    // accounts count as debits), and what the tax totals of the same periods give the tax
    // accounts; both debit-signed.
    db::Statement st(database, tr,
                     "SELECT "
                     "(SELECT COALESCE(SUM(IIF(K.DAC IN (1, 4), P.ZEIGAKU, -P.ZEIGAKU)), 0) "
                     " FROM KAMOKU_PZ P JOIN KAMOKUMST K ON K.KCODE = P.KCODE "
                     " WHERE P.MNUM BETWEEN 1 AND :N "
                     "   AND EXISTS (SELECT 1 FROM EXTERKS E WHERE E.REC = K.EXT1_KS) "
                     "   AND EXISTS (SELECT 1 FROM KAMOKU_SZ S WHERE S.KCODE = K.KCODE) "
                     "   AND NOT EXISTS (SELECT 1 FROM ACCDEF2 A WHERE A.KCODE = P.KCODE "
                     "                   AND (A.KNAME = :OUTTAX OR A.KNAME = :INTAX))) AS CARRIED, "
                     "(SELECT COALESCE(SUM(T.KAR_TAX - T.KAS_TAX), 0) FROM KAMOKU_TAX T "
                     " WHERE T.MNUM BETWEEN 1 AND :N AND T.KKUBUN IN (1, 2)) AS RECEIVED "
                     "FROM RDB$DATABASE");
    // The same :N bounds the months of both sums.
    st.setInt("N", periodsBefore);
    st.setString("OUTTAX", "仮受消費税");
    st.setString("INTAX", "仮払消費税");
    st.open();
    Amount carried, received;
    // With no row, both sums stay zero and are equal, so no note is made.
    if (st.fetch()) {
        carried = st["CARRIED"].asAmount();
        received = st["RECEIVED"].asAmount();
    }
    st.close();
    return CarriedTaxNote(carried, received);
}

}  // namespace karuneo::engine
