// What a run could not carry over exactly but did not fail for: a character the file cannot hold,
// a value stored in another form. The run keeps going and shows the list at its end; every
// entry names where it happened and what was changed.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace karuneo {

class TRunWarnings {
public:
    // One line of text, UTF-8, without a line break.
    void Add(std::string text);
    std::vector<std::string> Items() const;
    bool Empty() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> items_;
};

}  // namespace karuneo
