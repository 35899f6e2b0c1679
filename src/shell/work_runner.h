// Long work of the wizard (connecting a data set, writing the intermediate file) runs through a
// runner: it shows the progress window, runs the work and closes the window again whatever
// happens. The windowed program runs the work on a worker thread while its window thread keeps
// painting; a stop asked for from the progress window reaches the work through the stop token,
// which the export looks at between its stages and between fetched rows.
#pragma once

#include <functional>
#include <string>

#include "core/stop_token.h"

namespace karuneo::shell {

struct TProgressText {
    std::string caption;
    std::string text;
};

class TWorkRunner {
public:
    virtual ~TWorkRunner() = default;
    // Shows the progress window with `text`, runs `work`, closes the window. `work` never
    // throws (the caller catches inside it).
    virtual void Run(const TProgressText& text, TStopToken& stop, const std::function<void()>& work) = 0;
};

// Runs the work on the calling thread, without a window.
class TDirectRunner final : public TWorkRunner {
public:
    void Run(const TProgressText&, TStopToken&, const std::function<void()>& work) override { work(); }
};

}  // namespace karuneo::shell
