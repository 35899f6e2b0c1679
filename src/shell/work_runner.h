// Long work of the wizard (connecting a data set, writing the intermediate file) runs through a
// runner: it shows the progress window, runs the work and closes the window again whatever
// happens. The windowed program runs the work on a worker thread while its window thread keeps
// painting; a stop request set from the progress window reaches the work through TStopRequest.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "export/com_data_export.h"

namespace karuneo::shell {

struct TProgressText {
    std::string caption;
    std::string text;
};

// Asked for by the progress window's close request, read by the running work.
class TStopRequest {
public:
    void Request() { requested_.store(true); }
    void Reset() { requested_.store(false); }
    bool Requested() const { return requested_.load(); }

private:
    std::atomic<bool> requested_{false};
};

class TWorkRunner {
public:
    virtual ~TWorkRunner() = default;
    // Shows the progress window with `text`, runs `work`, closes the window. `work` never
    // throws (the caller catches inside it).
    virtual void Run(const TProgressText& text, TStopRequest& stop, const std::function<void()>& work) = 0;
};

// Runs the work on the calling thread, without a window.
class TDirectRunner final : public TWorkRunner {
public:
    void Run(const TProgressText&, TStopRequest&, const std::function<void()>& work) override { work(); }
};

inline constexpr const char* kRunStoppedText = "連動データの作成を中止しました。";

// Progress of an export run that honours a stop request: at the next stage of the run the stop
// ends it as a stopped run (nothing is written). Forwards every stage to `inner` when given.
class TStoppableProgress final : public exporting::TExportProgress {
public:
    explicit TStoppableProgress(const TStopRequest& stop, exporting::TExportProgress* inner = nullptr)
        : stop_(stop), inner_(inner) {}
    void Step(std::string_view stage) override;
    void StopAnimation() override {
        if (inner_) inner_->StopAnimation();
    }

private:
    const TStopRequest& stop_;
    exporting::TExportProgress* inner_;
};

}  // namespace karuneo::shell
