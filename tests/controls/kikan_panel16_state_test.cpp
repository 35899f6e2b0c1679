/*
 * Drives the state of the sixteen-cell period strip without any window. A year is set through
 * SetKikan; then mouse presses, drags, arrow keys and focus changes are fed in, and the start and
 * end cells, captions, enabled flags and paint kinds are read back. Each month sits in its own
 * cell, a "・" cell follows every third month, and the last slot holds the year-end "決" cell. Cell
 * numbers (Stno, Edno) and month numbers (StMonthNo, EdMonthNo) differ once a short year moves the
 * year-end cell, so both are checked. CellLayout depends only on the strip width.
 */
#include "controls/kikan_panel16_state.h"

#include <gtest/gtest.h>

#include "core/date.h"

namespace karuneo::controls {
namespace {

// Wraps EncodeDateOrZero so dates can be written as year, month, day.
Date D(int y, int m, int d) { return EncodeDateOrZero(y, m, d); }

// Joins the cell captions with spaces and writes "_" for a blank caption, so unused cells still
// show, as in "10 11 12 決 _ _ _ _".
std::string Captions(const TKikanPanel16State& s) {
    std::string out;
    for (const TKikanCell& c : s.Cells())
        out += (out.empty() ? "" : " ") + (c.caption.empty() ? "_" : c.caption);
    return out;
}

// An April-to-March year, month-end closing, books from April.
TKikanPanel16State AprilToMarch() {
    // SetKikan replaces the constructor's date; the second and fourth dates both fall on 1 April.
    TKikanPanel16State s(D(2025, 6, 1));
    s.SetKikan(99, D(2025, 4, 1), D(2026, 3, 31), D(2025, 4, 1));
    return s;
}

TEST(KikanPanel16State, AprilToMarchYearShowsEveryMonthAndTheYearEnd) {
    TKikanPanel16State s = AprilToMarch();
    // In a full year the year-end cell is cell 15, and every cell maps to its own number.
    EXPECT_EQ(s.LastNo(), 15);
    EXPECT_EQ(s.Stno(), 0);
    EXPECT_EQ(s.Edno(), 15);
    EXPECT_EQ(Captions(s), "4 5 6 ・ 7 8 9 ・ 10 11 12 ・ 1 2 3 決");
    for (int j = 0; j < kKikanCells; ++j) {
        EXPECT_TRUE(s.Cells()[j].enabled) << j;
        EXPECT_EQ(s.Cells()[j].map, j) << j;
    }
    EXPECT_EQ(s.StMonthNo(), 0);
    EXPECT_EQ(s.EdMonthNo(), 15);
}

TEST(KikanPanel16State, CreatedForTheCalendarYear) {
    // Without SetKikan, the strip takes the calendar year of the given date, January to December.
    TKikanPanel16State s(D(2024, 8, 15));
    EXPECT_EQ(Captions(s), "1 2 3 ・ 4 5 6 ・ 7 8 9 ・ 10 11 12 決");
    EXPECT_EQ(s.Stno(), 0);
    EXPECT_EQ(s.Edno(), 15);
}

TEST(KikanPanel16State, ClosingDayTwentyCountsMonthsByTheirClosingDates) {
    TKikanPanel16State s(D(2025, 1, 1));
    // The year runs from 21 January; its first closing date is 20 February.
    s.SetKikan(20, D(2025, 1, 21), D(2026, 1, 20), D(2025, 1, 21));
    // With closing day 20, the period ending on 20 February comes first, so the captions start at
    // 2 and the twelfth period, ending on 20 January, shows 1.
    EXPECT_EQ(Captions(s), "2 3 4 ・ 5 6 7 ・ 8 9 10 ・ 11 12 1 決");
    EXPECT_EQ(s.LastNo(), 15);
}

TEST(KikanPanel16State, UseFromTheFifthMonthDisablesTheCellsBefore) {
    TKikanPanel16State s(D(2025, 1, 1));
    // Use begins in August of an April year: April is 0, May 1, June 2, "・" 3, July 4, so August
    // is cell 5, which becomes both the start and the first usable cell.
    s.SetKikan(99, D(2025, 8, 1), D(2026, 3, 31), D(2025, 4, 1));
    EXPECT_EQ(s.Stno(), 5);
    EXPECT_EQ(s.FirstUsable(), 5);
    for (int j = 0; j < 5; ++j) EXPECT_FALSE(s.Cells()[j].enabled) << j;
    EXPECT_TRUE(s.Cells()[5].enabled);
    EXPECT_EQ(s.Paint(2, true), TKikanPaint::Disabled);
    // Neither the mouse nor the keys reach a period before the books begin.
    s.MouseDown(2);
    // MouseUp still returns true, but the start stays on cell 5.
    EXPECT_TRUE(s.MouseUp());
    EXPECT_EQ(s.Stno(), 5);
    s.KeyDown(TKikanPanel16State::Key::Left, false);
    EXPECT_EQ(s.Stno(), 5);
}

TEST(KikanPanel16State, ShortYearEndsAtItsSettlementCellAndClampsTheEnd) {
    TKikanPanel16State s(D(2025, 1, 1));
    // April to December: nine months, the year-end cell is cell 11.
    s.SetKikan(99, D(2025, 4, 1), D(2025, 12, 31), D(2025, 4, 1));
    // Nine months fill cells 0 to 10, with "・" at 3 and 7, so the year-end moves to cell 11, which
    // maps to month number 15.
    EXPECT_EQ(s.LastNo(), 11);
    EXPECT_EQ(Captions(s), "4 5 6 ・ 7 8 9 ・ 10 11 12 決 _ _ _ _");
    EXPECT_EQ(s.Cells()[11].map, 15);
    for (int j = 12; j < kKikanCells; ++j) EXPECT_FALSE(s.Cells()[j].enabled) << j;
    // Setting the end past the last cell clamps Edno to 11, while EdMonthNo reports 11's mapped
    // number, 15.
    s.SetEdno(15);
    EXPECT_EQ(s.Edno(), 11);
    EXPECT_EQ(s.EdMonthNo(), 15);
    s.SetEdno(-1);
    EXPECT_EQ(s.EdMonthNo(), -1) << "a number outside the strip is returned unchanged";
}

TEST(KikanPanel16State, WithoutSettlementCellTheLastCellIsUnused) {
    TKikanPanel16State s(D(2025, 1, 1));
    // SetKessan(false) comes before SetKikan, so the year is laid out without the year-end cell.
    s.SetKessan(false);
    s.SetKikan(99, D(2025, 4, 1), D(2026, 3, 31), D(2025, 4, 1));
    // The last month stays in cell 14; cell 15 is blank and disabled, and the default end stops at
    // 14.
    EXPECT_EQ(s.LastMonthCell(), 14);
    EXPECT_EQ(s.LastNo(), 15);
    EXPECT_EQ(s.Edno(), 14);
    EXPECT_FALSE(s.Cells()[15].enabled);
    EXPECT_EQ(s.Cells()[15].caption, "");
}

TEST(KikanPanel16State, SwitchingRangesOffSelectsTheStartAlone) {
    TKikanPanel16State s = AprilToMarch();
    s.SetStno(4);
    // Turning ranges off collapses the end onto the start, giving 4 to 4.
    s.SetKikanMove(false);
    EXPECT_EQ(s.Edno(), 4);
    // Dragging no longer widens the range.
    s.MouseDown(6);
    s.MouseMove(9);
    s.MouseUp();
    // Pressing on 6, moving to 9 and releasing takes only the pressed cell.
    EXPECT_EQ(s.Stno(), 6);
    EXPECT_EQ(s.Edno(), 6);
}

TEST(KikanPanel16State, DraggingSelectsTheRangeInEitherDirection) {
    TKikanPanel16State s = AprilToMarch();
    s.MouseDown(9);
    EXPECT_TRUE(s.Dragging());
    EXPECT_TRUE(s.ShownSelected(9));
    EXPECT_FALSE(s.ShownSelected(10)) << "only the pressed cell shows while the button is down";
    s.MouseMove(4);
    // While dragging, the shown range runs from the lower cell to the higher whatever the
    // direction, here 4 to 9.
    EXPECT_TRUE(s.ShownSelected(4));
    EXPECT_TRUE(s.ShownSelected(9));
    EXPECT_FALSE(s.ShownSelected(3));
    EXPECT_EQ(s.Stno(), 0) << "the range is taken on release only";
    EXPECT_TRUE(s.MouseUp());
    EXPECT_EQ(s.Stno(), 4);
    EXPECT_EQ(s.Edno(), 9);
    // Paint's second argument chooses between the enabled and disabled kinds: with false, cell 5
    // inside the range paints DisabledSelected and cell 10 outside it paints Disabled.
    EXPECT_EQ(s.Paint(4, true), TKikanPaint::Selected);
    EXPECT_EQ(s.Paint(10, true), TKikanPaint::Normal);
    EXPECT_EQ(s.Paint(10, false), TKikanPaint::Disabled);
    EXPECT_EQ(s.Paint(5, false), TKikanPaint::DisabledSelected);
}

TEST(KikanPanel16State, PressOutsideTheMonthsKeepsTheRange) {
    TKikanPanel16State s(D(2025, 1, 1));
    // In this April-to-December year, cell 13 is an unused, disabled cell.
    s.SetKikan(99, D(2025, 4, 1), D(2025, 12, 31), D(2025, 4, 1));
    s.SetStno(2);
    s.SetEdno(5);
    // A press on a disabled cell starts no drag, so the release keeps 2 to 5.
    s.MouseDown(13);
    EXPECT_FALSE(s.Dragging());
    s.MouseUp();
    EXPECT_EQ(s.Stno(), 2);
    EXPECT_EQ(s.Edno(), 5);
}

TEST(KikanPanel16State, ArrowKeysMoveWithinTheUsableMonths) {
    using K = TKikanPanel16State::Key;
    TKikanPanel16State s(D(2025, 1, 1));
    s.SetKikan(99, D(2025, 5, 1), D(2026, 3, 31), D(2025, 4, 1));  // books from the second month
    EXPECT_EQ(s.Stno(), 1);
    // At the first usable cell, Left neither moves nor returns an action.
    EXPECT_EQ(s.KeyDown(K::Left, false), TKikanAction::None);
    EXPECT_EQ(s.Stno(), 1);
    EXPECT_EQ(s.Edno(), 1) << "an arrow without Shift selects one period";
    // Two steps right from cell 1 reach cell 3; the "・" cell is not skipped.
    s.KeyDown(K::Right, false);
    s.KeyDown(K::Right, false);
    EXPECT_EQ(s.Stno(), 3);
    EXPECT_EQ(s.Edno(), 3);
    // Shift moves the end, even before the start, and releasing Shift orders the range.
    s.KeyDown(K::Left, true);
    s.KeyDown(K::Left, true);
    EXPECT_EQ(s.Edno(), 1);
    EXPECT_EQ(s.Stno(), 3);
    s.ShiftReleased();
    EXPECT_EQ(s.Stno(), 1);
    EXPECT_EQ(s.Edno(), 3);
    // Twenty Shift-Right presses stop at cell 15.
    for (int i = 0; i < 20; ++i) s.KeyDown(K::Right, true);
    EXPECT_EQ(s.Edno(), 15) << "not past the last month cell";
    // Release is reported once; a second FocusLeft returns None.
    EXPECT_EQ(s.FocusLeft(), TKikanAction::Release) << "leaving after arrow keys raises the release";
    EXPECT_EQ(s.FocusLeft(), TKikanAction::None);
    // Enter and Up only return actions, and the caller carries them out.
    EXPECT_EQ(s.KeyDown(K::Enter, false), TKikanAction::ReleaseAndFocusNext);
    EXPECT_EQ(s.KeyDown(K::Up, false), TKikanAction::FocusPrevious);
}

TEST(KikanPanel16State, ConfirmModePaintsTheConfirmedMonths) {
    TKikanPanel16State s = AprilToMarch();
    s.SetStno(6);
    s.SetEdno(8);
    // Confirm mode is switched on through public fields after the range has been set.
    s.KakuteiMode = true;
    s.KakuteiMNo = 5;
    // Cell 4, below KakuteiMNo 5, paints as confirmed; cell 5 itself paints Normal, and the
    // selected cell 6 stays Selected.
    EXPECT_EQ(s.Paint(4, true), TKikanPaint::Kakutei);
    EXPECT_EQ(s.Paint(5, true), TKikanPaint::Normal);
    EXPECT_EQ(s.Paint(6, true), TKikanPaint::Selected);
}

TEST(KikanPanel16State, CellLayoutGivesSparePixelsToTheLeftmostCells) {
    // Width 242 less 4 pixels on each side leaves 234; spread over 16 cells that is 14 each with
    // 10 left over, so cells 0 to 9 get 15, cells 10 to 15 get 14, and the last cell ends at 238.
    const auto cells = TKikanPanel16State::CellLayout(242);
    ASSERT_EQ(cells.size(), 16u);
    EXPECT_EQ(cells[0], std::make_pair(4, 15));
    EXPECT_EQ(cells[9].second, 15);
    EXPECT_EQ(cells[10].second, 14);
    EXPECT_EQ(cells[15].first + cells[15].second, 242 - 4);
}

}  // namespace
}  // namespace karuneo::controls
