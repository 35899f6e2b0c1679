/*
 * Maps one fiscal year onto sixteen cells: each run of three months is followed by a settlement
 * cell (3, 7 and 11), and cell 15 closes the year. SetKikan rebuilds the captions, the period map
 * and the usable cells from the closing day and the dates, and resets the selection Stno..Edno.
 * Mouse drags work on a separate anchor and drag end that MouseUp copies into the selection. Arrow
 * keys change Stno and Edno directly, and Enter, releasing Shift and losing focus put them back in
 * order. SetKessan and SetKikanMove change how the next SetKikan builds the strip.
 */
#include "controls/kikan_panel16_state.h"

#include <algorithm>

#include "engine/calendar.h"

namespace karuneo::controls {

namespace {

// The month each cell stands for; each settlement cell repeats the month it closes (cell 3 gives
// 3, cell 15 gives 12).
constexpr std::array<int, kKikanCells> kMonthNo = {1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 12, 12};

}  // namespace

// Outside 0 to 15 the answer is 0.
int KikanMonthNo(int period) { return period >= 0 && period < kKikanCells ? kMonthNo[period] : 0; }

bool KikanIsSettlement(int period) { return period == 3 || period == 7 || period == 11 || period == 15; }

TKikanPanel16State::TKikanPanel16State(Date today) {
    const int year = DecodeDate(today).year;
    const Date jan1 = EncodeDateOrZero(year, 1, 1);
    // kClosingLastDay and 1 January as fiscal start make each calendar month one period.
    SetKikan(kClosingLastDay, jan1, EncodeDateOrZero(year, 12, 31), jan1);
}

int TKikanPanel16State::periodOfDate(Date date) const {
    const int e = MonthsBetween(closingDay_, date, fiscalStart_);
    // Twelve months fill cells 0 to 14 around the quarter cells. A month past the twelfth would
    // land beyond the strip, so it counts as the year-end cell like any other date outside.
    if (e >= 0 && e <= 11) return e + e / 3;
    return 15;
}

void TKikanPanel16State::SetKikan(int closingDay, Date useStart, Date end, Date fiscalStart) {
    closingDay_ = closingDay;
    useStart_ = useStart;
    end_ = end;
    fiscalStart_ = fiscalStart;

    lastMonthCell_ = periodOfDate(end);
    // With an end in the twelfth month the end cell is 14. With kessan both lastMonthCell_ and
    // lastNo_ move on to 15. Without it lastMonthCell_ stays 14 and lastNo_ becomes 15.
    if (kessan_) {
        lastMonthCell_ = std::min(lastMonthCell_ + 1, kKikanCells - 1);
        lastNo_ = lastMonthCell_;
    } else {
        lastNo_ = std::min(lastMonthCell_ + 1, kKikanCells - 1);
    }
    firstUsable_ = periodOfDate(useStart);
    stno_ = firstUsable_;
    // With range selection on, the whole span from the first usable cell to the last month is
    // preselected.
    edno_ = kikanMove_ ? lastMonthCell_ : stno_;

    for (int j = 0; j < kKikanCells; ++j) {
        cells_[j] = TKikanCell{};
        cells_[j].enabled = j >= firstUsable_;
    }
    // j - j / 4 turns a cell into a month index by dropping the settlement cells before it: cell 4
    // is month index 3 and cell 14 is month index 11.
    for (int j = 0; j <= lastNo_; ++j) {
        TKikanCell& cell = cells_[j];
        cell.map = j;
        if (j == 3 || j == 7 || j == 11) {
            cell.caption = "・";
        } else {
            const Date closing = ClosingDate(j - j / 4, closingDay_, fiscalStart_);
            cell.caption = std::to_string(DecodeDate(closing).month);
        }
        if (j == 15 || j == lastNo_) cell.caption = "決";
        // The last cell always reads 決 and stands for period 15, wherever the year ends.
        if (j == lastNo_) cell.map = 15;
    }
    // Without kessan the loop starts at lastNo_ itself, so that cell is disabled and its 決 caption
    // is cleared.
    for (int j = kessan_ ? lastNo_ + 1 : lastNo_; j < kKikanCells; ++j) {
        cells_[j].enabled = false;
        cells_[j].caption.clear();
    }
    anchor_ = stno_;
    dragEnd_ = edno_;
    dragging_ = false;
}

void TKikanPanel16State::SetStno(int value) {
    stno_ = value;
    // Stno is stored unchecked; only the Edno that follows it is capped at lastNo_.
    if (!kikanMove_) edno_ = std::min(value, lastNo_);
    anchor_ = stno_;
}

void TKikanPanel16State::SetEdno(int value) {
    edno_ = std::min(value, lastNo_);
    dragEnd_ = edno_;
}

void TKikanPanel16State::SetKikanMove(bool on) {
    kikanMove_ = on;
    if (!on) SetEdno(stno_);
}

bool TKikanPanel16State::ShownSelected(int cell) const {
    // While dragging, the strip shows the drag range, so the committed Stno..Edno changes only at
    // MouseUp.
    const int a = dragging_ ? anchor_ : stno_;
    const int b = dragging_ ? dragEnd_ : edno_;
    return cell >= std::min(a, b) && cell <= std::max(a, b);
}

TKikanPaint TKikanPanel16State::Paint(int cell, bool controlEnabled) const {
    const bool selected = ShownSelected(cell);
    if (!controlEnabled) return selected ? TKikanPaint::DisabledSelected : TKikanPaint::Disabled;
    if (cell < 0 || cell >= kKikanCells || !cells_[cell].enabled) return TKikanPaint::Disabled;
    if (selected) return TKikanPaint::Selected;
    // Confirm colours go only to cells that are enabled, not selected and below KakuteiMNo.
    if (KakuteiMode && cell < KakuteiMNo) return TKikanPaint::Kakutei;
    return TKikanPaint::Normal;
}

void TKikanPanel16State::MouseDown(int cell) {
    // A cell past the last month, or one the data does not use, keeps the current range.
    if (cell < 0 || cell > lastMonthCell_ || !cells_[cell].enabled) return;
    anchor_ = cell;
    dragEnd_ = cell;
    dragging_ = true;
}

void TKikanPanel16State::MouseMove(int cell) {
    if (!dragging_ || !kikanMove_) return;
    if (cell < 0 || cell > lastMonthCell_ || !cells_[cell].enabled) return;
    dragEnd_ = cell;
}

bool TKikanPanel16State::MouseUp() {
    dragging_ = false;
    // Without an accepted MouseDown, the range comes from the anchor and drag end left by the last
    // change. The result is true on every release.
    stno_ = std::min(anchor_, dragEnd_);
    edno_ = std::min(std::max(anchor_, dragEnd_), lastNo_);
    return true;
}

void TKikanPanel16State::orderRange() {
    // Shift+Left can move Edno below Stno; this swaps them back, for example 5..3 becomes 3..5.
    if (stno_ > edno_) std::swap(stno_, edno_);
    anchor_ = stno_;
    dragEnd_ = edno_;
}

TKikanAction TKikanPanel16State::KeyDown(Key key, bool shift) {
    switch (key) {
        case Key::Up:
            return TKikanAction::FocusPrevious;
        case Key::Enter:
            arrowsUsed_ = false;
            orderRange();
            return TKikanAction::ReleaseAndFocusNext;
        case Key::Left:
        case Key::Right:
            break;
    }
    const int step = key == Key::Left ? -1 : 1;
    arrowsUsed_ = true;
    if (shift && kikanMove_) {
        // Shift with range selection moves only Edno. Either way the move stays between the first
        // usable cell and the last month cell, so Left from cell 0 stays at 0.
        edno_ = std::clamp(edno_ + step, firstUsable_, lastMonthCell_);
    } else {
        stno_ = std::clamp(stno_ + step, firstUsable_, lastMonthCell_);
        edno_ = stno_;
    }
    anchor_ = stno_;
    dragEnd_ = edno_;
    return TKikanAction::None;
}

TKikanAction TKikanPanel16State::ShiftReleased() {
    orderRange();
    return TKikanAction::None;
}

TKikanAction TKikanPanel16State::FocusLeft() {
    // Leaving the strip releases the range only when arrows changed it since the last Enter or
    // focus loss.
    if (!arrowsUsed_) return TKikanAction::None;
    arrowsUsed_ = false;
    orderRange();
    return TKikanAction::Release;
}

std::vector<std::pair<int, int>> TKikanPanel16State::CellLayout(int width) {
    // For width 250: inner is 242, each cell is 15 pixels and 2 are spare, so cells 0 and 1 are 16
    // wide at x = 4 and x = 20, cell 2 starts at 36, and the last cell ends at 246.
    const int inner = std::max(width - 8, 0);
    const int cellWidth = inner / kKikanCells;
    const int spare = inner - cellWidth * kKikanCells;
    std::vector<std::pair<int, int>> out;
    int x = 4;
    for (int i = 0; i < kKikanCells; ++i) {
        const int w = cellWidth + (i < spare ? 1 : 0);
        out.emplace_back(x, w);
        x += w;
    }
    return out;
}

}  // namespace karuneo::controls
