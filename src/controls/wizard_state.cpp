/*
 * Keeps a wizard's position as plain data: a list of page names that always holds at least one
 * entry, an index into it, and the texts the Back and Next buttons and the header lines show. Next
 * asks the owner's check first, then either advances one page or reports the finish. Back steps
 * down one page. RemovePage shrinks the list and keeps the index on a valid page.
 */
#include "controls/wizard_state.h"

#include <algorithm>

namespace karuneo::controls {

TxWizardState::TxWizardState(std::vector<std::string> pages) : pages_(std::move(pages)) {
    // Without pages, CurrentPage and OnLastPage would have nothing to refer to, so an empty list
    // gets one page.
    if (pages_.empty()) pages_.push_back("page1");
    nextCaption_ = pages_.size() == 1 ? NextButtonFinCap : NextButtonCap;
}

bool TxWizardState::HasPage(const std::string& name) const {
    return std::find(pages_.begin(), pages_.end(), name) != pages_.end();
}

void TxWizardState::RemovePage(const std::string& name) {
    auto it = std::find(pages_.begin(), pages_.end(), name);
    // The last page stays: a wizard always shows one.
    if (it == pages_.end() || pages_.size() == 1) return;
    const int index = static_cast<int>(it - pages_.begin());
    pages_.erase(it);
    // The index follows its page. With pages a, b, c and c current (2), removing a gives index 0 <
    // 2, so current becomes 1 and is still c. Removing c itself leaves 2 past the end, so current
    // falls back to 1, b.
    if (index < current_ || current_ >= static_cast<int>(pages_.size())) --current_;
    if (OnLastPage()) nextCaption_ = NextButtonFinCap;
}

void TxWizardState::showPage() {
    // A page beyond the end of either caption list keeps the previous header or info text.
    if (current_ < static_cast<int>(HeaderCaption.size())) header_ = HeaderCaption[current_];
    if (current_ < static_cast<int>(InfoCaption.size())) info_ = InfoCaption[current_];
}

TWizardStep TxWizardState::Next(const std::function<bool()>& nextClicking) {
    TWizardStep step;
    step.allowed = nextClicking ? nextClicking() : true;
    if (!step.allowed) return step;
    if (OnLastPage()) {
        step.finalState = true;
    } else {
        ++current_;
        showPage();
        backVisible_ = true;
    }
    if (OnLastPage()) nextCaption_ = NextButtonFinCap;
    return step;
}

void TxWizardState::Back() {
    if (current_ == 0) {
        backVisible_ = false;
        return;
    }
    --current_;
    showPage();
    nextCaption_ = NextButtonCap;
    backVisible_ = current_ > 0;
}

}  // namespace karuneo::controls
