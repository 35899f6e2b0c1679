// A message interface for tests: records every message and answers from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "data/messages.h"

namespace karuneo::test {

class ScriptedMessages final : public data::TMessages {
public:
    struct Shown {
        data::DialogType type;
        std::string text;
        data::Buttons buttons;
    };

    // Installs itself as the process-wide interface for its lifetime.
    ScriptedMessages() { data::SetMessages(this); }
    ~ScriptedMessages() override { data::SetMessages(nullptr); }

    // Answers given in order; when the script runs out, the first button is the answer.
    void answer(data::Answer a) { script_.push_back(a); }

    data::Answer show(data::DialogType type, const std::string& text, data::Buttons buttons) override {
        shown.push_back({type, text, buttons});
        if (!script_.empty()) {
            data::Answer a = script_.front();
            script_.pop_front();
            return a;
        }
        return (buttons == data::Buttons::YesNo || buttons == data::Buttons::YesNoCancel) ? data::Answer::Yes
                                                                                          : data::Answer::Ok;
    }

    std::vector<Shown> shown;

private:
    std::deque<data::Answer> script_;
};

}  // namespace karuneo::test
