// The state of the page control `TxWizard`: named pages stepped through with a Back and a Next
// button, the captions of both buttons and the header and information lines of each page. The
// owner is asked before every forward step and told when the last page is finished.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace karuneo::controls {

inline constexpr const char* kNextButtonCap = "次へ(&N) >";
inline constexpr const char* kNextButtonFinCap = "完了(&F)";
inline constexpr const char* kBackButtonCap = "< 戻る(&B)";

struct TWizardStep {
    bool allowed = false;     // the owner let the step happen
    bool finalState = false;  // Next was pressed on the last page: the owner runs its finish
};

class TxWizardState {
public:
    explicit TxWizardState(std::vector<std::string> pages);

    std::string NextButtonCap = kNextButtonCap;
    std::string NextButtonFinCap = kNextButtonFinCap;
    std::string BackButtonCap = kBackButtonCap;
    std::vector<std::string> HeaderCaption;  // one line per page
    std::vector<std::string> InfoCaption;

    const std::vector<std::string>& Pages() const { return pages_; }
    int Current() const { return current_; }
    const std::string& CurrentPage() const { return pages_[current_]; }
    bool HasPage(const std::string& name) const;
    bool OnLastPage() const { return current_ + 1 >= static_cast<int>(pages_.size()); }
    // Takes the page out for good; the owner does this before the first step.
    void RemovePage(const std::string& name);

    const std::string& NextCaption() const { return nextCaption_; }
    void SetNextCaption(std::string caption) { nextCaption_ = std::move(caption); }
    bool BackVisible() const { return backVisible_; }
    const std::string& HeaderText() const { return header_; }
    const std::string& InfoText() const { return info_; }

    // Next: `nextClicking` answers whether the page may be left (it is the owner's leave check).
    // On the last page nothing moves and the step reports finalState.
    TWizardStep Next(const std::function<bool()>& nextClicking);
    void Back();

private:
    void showPage();
    std::vector<std::string> pages_;
    int current_ = 0;
    std::string nextCaption_;
    bool backVisible_ = false;
    std::string header_, info_;
};

}  // namespace karuneo::controls
