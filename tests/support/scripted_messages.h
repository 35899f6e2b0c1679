// A message interface for tests: records every message and answers from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "data/app_context.h"
#include "data/messages.h"

namespace karuneo::test {

class ScriptedMessages final : public data::TMessages {
public:
    struct Shown {
        data::DialogType type;
        std::string text;
        data::Buttons buttons;
    };

    // How boxes are answered that the script does not answer.
    enum class Unscripted {
        // Every box takes the next scripted answer; when the script runs out, the first button.
        FirstButton,
        // Only questions (boxes with a choice) take scripted answers; when the script runs out,
        // the answer that ends the question (Cancel, No), so no loop of questions goes on for ever.
        EndTheQuestion,
    };

    explicit ScriptedMessages(Unscripted unscripted = Unscripted::FirstButton) : unscripted_(unscripted) {}
    // Installs itself as the message interface of `context` for its lifetime.
    explicit ScriptedMessages(data::TAppContext& context) : context_(&context) { context.SetMessages(this); }
    ~ScriptedMessages() override {
        if (context_ != nullptr) context_->SetMessages(nullptr);
    }
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    // Answers given in order; when the script runs out, the first button is the answer.
    void answer(data::Answer a) { script_.push_back(a); }

    data::Answer show(data::DialogType type, const std::string& text, data::Buttons buttons) override {
        shown.push_back({type, text, buttons});
        const bool question = buttons != data::Buttons::Ok;
        if (unscripted_ == Unscripted::EndTheQuestion && !question) return data::Answer::Ok;
        if (!script_.empty()) {
            data::Answer a = script_.front();
            script_.pop_front();
            return a;
        }
        if (unscripted_ == Unscripted::EndTheQuestion)
            return buttons == data::Buttons::OkCancel ? data::Answer::Cancel : data::Answer::No;
        return (buttons == data::Buttons::YesNo || buttons == data::Buttons::YesNoCancel) ? data::Answer::Yes
                                                                                          : data::Answer::Ok;
    }

    std::vector<Shown> shown;

private:
    data::TAppContext* context_ = nullptr;
    Unscripted unscripted_ = Unscripted::FirstButton;
    std::deque<data::Answer> script_;
};

}  // namespace karuneo::test
