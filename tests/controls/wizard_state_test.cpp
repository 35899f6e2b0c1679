/*
 * Tests the page-stepping state behind a wizard. The state keeps a page list and a current index.
 * Next asks a callback whether the current page may be left and moves on, except on the last page,
 * where it reports the final state instead. The button caption, Back visibility and the header and
 * info labels follow the current page.
 */
#include "controls/wizard_state.h"

#include <gtest/gtest.h>

namespace karuneo::controls {
namespace {

TEST(TxWizardState, OnePageFinishesFromTheStart) {
    TxWizardState w({"only"});
    EXPECT_EQ(w.NextCaption(), "完了(&F)");
    EXPECT_FALSE(w.BackVisible());
    for (int i = 0; i < 2; ++i) {
        // With a single page, Next is allowed and final every time and the index stays 0, so
        // repeated presses change nothing.
        const TWizardStep step = w.Next([] { return true; });
        EXPECT_TRUE(step.allowed);
        EXPECT_TRUE(step.finalState);
        EXPECT_EQ(w.Current(), 0);
    }
    // Back on the first page does nothing.
    w.Back();
    EXPECT_FALSE(w.BackVisible());
}

TEST(TxWizardState, ARefusedLeaveKeepsThePage) {
    TxWizardState w({"a", "b"});
    int asked = 0;
    // The callback is asked exactly once, and false blocks the move.
    const TWizardStep step = w.Next([&] {
        ++asked;
        return false;
    });
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(step.allowed);
    EXPECT_FALSE(step.finalState);
    EXPECT_EQ(w.CurrentPage(), "a");
    EXPECT_EQ(w.NextCaption(), "次へ(&N) >");
}

TEST(TxWizardState, StepsForwardAndBackWithCaptionsAndLabels) {
    TxWizardState w({"a", "b", "c"});
    w.HeaderCaption = {"A", "B", "C"};
    w.InfoCaption = {"ia", "ib"};  // too short for the last page: its label keeps the last line
    EXPECT_EQ(w.NextCaption(), "次へ(&N) >");
    // An empty callback lets the move go ahead.
    w.Next({});
    EXPECT_EQ(w.CurrentPage(), "b");
    EXPECT_TRUE(w.BackVisible());
    EXPECT_EQ(w.HeaderText(), "B");
    // "ib" is the second entry, the one for page b.
    EXPECT_EQ(w.InfoText(), "ib");
    EXPECT_FALSE(w.Next({}).finalState);
    EXPECT_EQ(w.CurrentPage(), "c");
    EXPECT_EQ(w.NextCaption(), "完了(&F)");
    EXPECT_EQ(w.HeaderText(), "C");
    EXPECT_EQ(w.InfoText(), "ib");
    // Next on the last page reports the final state without moving.
    EXPECT_TRUE(w.Next({}).finalState);
    EXPECT_EQ(w.CurrentPage(), "c");
    w.Back();
    EXPECT_EQ(w.CurrentPage(), "b");
    EXPECT_EQ(w.NextCaption(), "次へ(&N) >");
    EXPECT_TRUE(w.BackVisible());
    w.Back();
    EXPECT_EQ(w.CurrentPage(), "a");
    EXPECT_FALSE(w.BackVisible());
    EXPECT_EQ(w.HeaderText(), "A");
}

TEST(TxWizardState, RemovedPagesAreSkippedForGood) {
    TxWizardState w({"page1", "page2", "page3", "page4", "page5"});
    w.RemovePage("page4");
    w.RemovePage("page9");  // not there: nothing happens
    EXPECT_EQ(w.Pages(), (std::vector<std::string>{"page1", "page2", "page3", "page5"}));
    EXPECT_FALSE(w.HasPage("page4"));
    // The removed page is gone from the list, so three steps from page1 reach page5, which is now
    // the last.
    w.Next({});
    w.Next({});
    w.Next({});
    EXPECT_EQ(w.CurrentPage(), "page5");
    EXPECT_EQ(w.NextCaption(), "完了(&F)");
    TxWizardState two({"x", "y"});
    two.RemovePage("y");
    EXPECT_EQ(two.NextCaption(), "完了(&F)") << "the one page left is the last";
}

}  // namespace
}  // namespace karuneo::controls
