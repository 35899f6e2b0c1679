// The state of the period strip `TxKikanPanel16`: sixteen cells, one per accounting period of a
// fiscal year, and the contiguous range the user picks on them. Everything the strip does is an
// operation on this state, so the widget only paints it and forwards mouse and keys.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/date.h"

namespace karuneo::controls {

inline constexpr int kKikanCells = 16;

// Month number within the fiscal year of each period (cells 3, 7, 11 and 15 settle a quarter or
// the year and carry the month they close).
int KikanMonthNo(int period);
bool KikanIsSettlement(int period);

// How a cell is painted.
enum class TKikanPaint {
    Selected,          // BackColor / FontColor
    Normal,            // button face, window text
    Kakutei,           // confirm colours (confirm mode, below KakuteiMNo)
    Disabled,          // button face, grey text
    DisabledSelected,  // control disabled: silver, grey text
};

struct TKikanCell {
    std::string caption;  // UTF-8: a month number, "・" or "決"; empty when unused
    bool enabled = true;
    int map = -1;  // the period this cell stands for; -1 where the set-up did not reach
};

// What the owner does after a key or focus change of the strip.
enum class TKikanAction { None, Release, ReleaseAndFocusNext, FocusPrevious };

class TKikanPanel16State {
public:
    // Set up for the calendar year of `today`: closing day 99, 1 January to 31 December.
    explicit TKikanPanel16State(Date today);

    void SetKikan(int closingDay, Date useStart, Date end, Date fiscalStart);

    int Stno() const { return stno_; }
    int Edno() const { return edno_; }
    void SetStno(int value);
    // A value above LastNo() is stored as LastNo().
    void SetEdno(int value);

    bool KikanMove() const { return kikanMove_; }
    // Off: only one period at a time, so Edno follows Stno.
    void SetKikanMove(bool on);
    bool Kessan() const { return kessan_; }
    // Takes effect at the next SetKikan.
    void SetKessan(bool on) { kessan_ = on; }

    // The cell map of Stno and Edno (a value outside 0..15 is returned unchanged).
    int StMonthNo() const { return mapOf(stno_); }
    int EdMonthNo() const { return mapOf(edno_); }
    int LastNo() const { return lastNo_; }
    int FirstUsable() const { return firstUsable_; }
    int LastMonthCell() const { return lastMonthCell_; }

    bool KakuteiMode = false;
    int KakuteiMNo = 0;

    const std::array<TKikanCell, kKikanCells>& Cells() const { return cells_; }
    // The range shown: the drag range while dragging, else Stno..Edno (in either order).
    bool ShownSelected(int cell) const;
    TKikanPaint Paint(int cell, bool controlEnabled) const;

    // Mouse, by cell index under the pointer (-1 outside every cell).
    void MouseDown(int cell);
    void MouseMove(int cell);
    // True when the mouse-release event is raised.
    bool MouseUp();
    bool Dragging() const { return dragging_; }

    enum class Key { Left, Right, Up, Enter };
    TKikanAction KeyDown(Key key, bool shift);
    TKikanAction ShiftReleased();
    TKikanAction FocusLeft();

    // Left edge and width of each cell for a strip `width` pixels wide: (width - 8) / 16 each,
    // the spare pixels one each to the leftmost cells, 4 pixels of frame on either side.
    static std::vector<std::pair<int, int>> CellLayout(int width);

private:
    int mapOf(int n) const { return n >= 0 && n < kKikanCells ? cells_[n].map : n; }
    int periodOfDate(Date date) const;
    void orderRange();

    int closingDay_ = 99;
    Date fiscalStart_ = 0, end_ = 0, useStart_ = 0;
    int stno_ = 0, edno_ = 0;
    bool kikanMove_ = true;
    bool kessan_ = true;
    int lastNo_ = 15;
    int firstUsable_ = 0;
    int lastMonthCell_ = 15;
    int anchor_ = 0, dragEnd_ = 0;
    bool dragging_ = false;
    bool arrowsUsed_ = false;
    std::array<TKikanCell, kKikanCells> cells_{};
};

}  // namespace karuneo::controls
