// How a command-line program lets the signals that end a process end its run instead: cleanly,
// at the run's next safe point, with nothing half-written and the data set released.
#pragma once

#include <signal.h>

#include "core/stop_token.h"

namespace karuneo::platform {

// While it lives, SIGINT, SIGTERM and SIGHUP ask `token` to stop (the handler does nothing else:
// no library code runs in it) and SIGPIPE is ignored, so that a reader of standard error that
// goes away (`... 2>&1 | head -1`) cannot end the process between two steps: the write fails
// instead, and the run goes on. The previous actions come back at destruction. One at a time per
// process.
class TStopSignals {
public:
    explicit TStopSignals(TStopToken& token);
    ~TStopSignals();
    TStopSignals(const TStopSignals&) = delete;
    TStopSignals& operator=(const TStopSignals&) = delete;

private:
    struct sigaction previous_[4];
};

// The name of a stop signal ("SIGTERM"), or "a request" for a stop that no signal asked for.
const char* StopReasonName(int reason);

// Opens /dev/null on standard input, output or error when the program was started with one of
// them closed: otherwise the next file the program opens (a database, the output) would take
// that number, and a message meant for standard error would be written into it.
void OpenMissingStandardStreams();

}  // namespace karuneo::platform
