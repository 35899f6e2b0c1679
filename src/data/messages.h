// Every message the user sees goes through this one interface: the Qt program shows message
// boxes, tests answer from a script and read what would have been shown. Texts are UTF-8 with
// "\r" as the line break inside a box.
#pragma once

#include <string>
#include <string_view>

namespace karuneo::data {

enum class DialogType { Information, Warning, Error, Confirmation };

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };

enum class Answer { Ok, Cancel, Yes, No };

class TMessages {
public:
    virtual ~TMessages() = default;
    virtual Answer show(DialogType type, const std::string& text, Buttons buttons) = 0;

    void information(const std::string& text) { show(DialogType::Information, text, Buttons::Ok); }
    void warning(const std::string& text) { show(DialogType::Warning, text, Buttons::Ok); }
    void error(const std::string& text) { show(DialogType::Error, text, Buttons::Ok); }
    bool confirm(const std::string& text) {
        return show(DialogType::Confirmation, text, Buttons::YesNo) == Answer::Yes;
    }
};

// `text` as valid UTF-8, each byte that is not part of a well-formed character replaced by U+FFFD:
// file names come from the file system as bytes, and a message or a log line must still be text.
std::string RepairUtf8(std::string_view text);

// A message interface that writes every message to standard error and answers every question
// with its first button; it keeps no state.
TMessages& StandardErrorMessages();

}  // namespace karuneo::data
