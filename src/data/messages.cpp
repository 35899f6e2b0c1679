#include "data/messages.h"

#include <iostream>

namespace karuneo::data {

namespace {

const char* typeWord(DialogType type) {
    switch (type) {
        case DialogType::Information: return "information";
        case DialogType::Warning: return "warning";
        case DialogType::Error: return "error";
        case DialogType::Confirmation: return "question";
    }
    return "message";
}

class StderrMessages final : public TMessages {
public:
    Answer show(DialogType type, const std::string& text, Buttons buttons) override {
        std::string shown = text;
        for (char& c : shown) {
            if (c == '\r') c = '\n';
        }
        std::cerr << typeWord(type) << ": " << shown << "\n";
        switch (buttons) {
            case Buttons::Ok:
            case Buttons::OkCancel: return Answer::Ok;
            case Buttons::YesNo:
            case Buttons::YesNoCancel: return Answer::Yes;
        }
        return Answer::Ok;
    }
};

StderrMessages gDefault;
TMessages* gCurrent = &gDefault;

}  // namespace

TMessages& Messages() { return *gCurrent; }

void SetMessages(TMessages* messages) { gCurrent = messages ? messages : &gDefault; }

}  // namespace karuneo::data
