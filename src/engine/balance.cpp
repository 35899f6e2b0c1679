/*
 * Gives the size of the balance table and resets its lines and their sort entries.
 */
#include "engine/balance.h"

#include <stdexcept>

namespace karuneo::engine {

int GetBalanceLineCount(bool businessType) {
    if (businessType) {
        throw ENotSupported("医療法人データの集計レイアウトには対応していません。");
    }
    return 500;
}

void ClearBalances(std::vector<TBALANCE>& lines, int lastIndex, std::vector<TQSORT>& sort) {
    if (lastIndex >= static_cast<int>(lines.size()) || lastIndex >= static_cast<int>(sort.size())) {
        throw std::out_of_range("ClearBalances: last index beyond the arrays");
    }
    for (int i = 0; i <= lastIndex; ++i) {
        TBALANCE& b = lines[i];
        // HOJ is moved out and back so that the breakdown entries survive while every other field
        // returns to its default.
        std::vector<THOJOUTIWAKE> keep = std::move(b.HOJ);
        b = TBALANCE{};
        b.HOJ = std::move(keep);
        sort[i].key = kEmptySortKey;
        sort[i].index = i;
    }
}

}  // namespace karuneo::engine
