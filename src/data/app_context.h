// What a program sets up once and every part of a run reads: the application identity of
// AppInfo.ini, the run-time environment (folders, local settings, login, the signed-in operator)
// and the message interface through which every message reaches the user. Each program makes one
// and passes it on; two contexts in one process are independent (a batch may export two data
// sets at once, each in its own context).
#pragma once

#include <atomic>

#include "core/app_info.h"
#include "data/messages.h"
#include "data/system_def.h"

namespace karuneo::data {

class TAppContext {
public:
    TAppContext() : AppInfo(DefaultAppInfo()) {}
    TAppContext(const TAppContext&) = delete;
    TAppContext& operator=(const TAppContext&) = delete;

    TAppInfoRec AppInfo;
    TSystemDef Env;

    // The message interface in use: until a program installs its own, messages go to standard
    // error and every question is answered with its first button.
    TMessages& Messages() const { return *messages_.load(); }
    // Installs `messages` (nullptr restores the standard-error one); the caller keeps ownership.
    // The window thread may look while a run on a worker puts a watcher in front.
    void SetMessages(TMessages* messages) { messages_.store(messages ? messages : &StandardErrorMessages()); }

private:
    std::atomic<TMessages*> messages_{&StandardErrorMessages()};
};

}  // namespace karuneo::data
