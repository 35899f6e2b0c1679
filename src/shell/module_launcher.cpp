/*
 * Keeps a list of module classes with their names and starts one by name. The name is matched
 * without regard to ASCII case, the parameter text is split into lines with a form style added,
 * and the module is shown while a busy cursor is held. A launch returns -1 when the name is empty,
 * another launch is under way, or no registered class creates a module.
 */
#include "shell/module_launcher.h"

#include <cctype>

#include "data/messages.h"

namespace karuneo::shell {

namespace {

// Bytes below 0x80 compare without regard to case; any other byte must match exactly, so multibyte
// names are compared byte for byte.
bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x < 0x80 && y < 0x80) {
            if (std::tolower(x) != std::tolower(y)) return false;
        } else if (x != y) {
            return false;
        }
    }
    return true;
}

}  // namespace

void TModuleLauncher::RegisterModule(const TModuleClass& moduleClass, const std::string& name) {
    for (const Entry& e : entries_) {
        // A class registered twice keeps its first name.
        if (e.moduleClass == &moduleClass) return;
    }
    entries_.push_back({&moduleClass, name});
}

bool TModuleLauncher::IsRegistered(const std::string& name) const {
    for (const Entry& e : entries_) {
        if (sameName(e.name, name)) return true;
    }
    return false;
}

std::vector<std::string> TModuleLauncher::ParamLines(const std::string& params, int mode) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < params.size(); ++i) {
        const char c = params[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            // A CR LF pair ends one line, not two; an empty line between separators is kept, but
            // an empty remainder at the end is not.
            if (c == '\r' && i + 1 < params.size() && params[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    // Mode 1 gives FormStyle=2 and any other mode gives 0; for example, "A=1\rB=2" in mode 1
    // yields A=1, B=2, FormStyle=2.
    lines.push_back("FormStyle=" + std::to_string(mode == 1 ? 2 : 0));
    return lines;
}

int TModuleLauncher::Launch(const std::string& name, int mode, const std::string& params) {
    if (name.empty()) return -1;
    // The busy state also refuses a launch made while another is still running.
    if (cursor_.IsBusy()) return -1;
    cursor_.SetBusy(true);
    // Clears the busy state on every return, the error return included.
    struct Restore {
        TBusyCursor& cursor;
        ~Restore() { cursor.SetBusy(false); }
    } restore{cursor_};

    std::unique_ptr<TModule> module;
    for (const Entry& e : entries_) {
        if (sameName(e.name, name)) {
            if (e.moduleClass->create) module = e.moduleClass->create();
            break;
        }
    }
    if (!module) {
        messages_.error(kNoModuleInterfaceText);
        return -1;
    }
    module->SetParams(ParamLines(params, mode));
    return module->ShowModule(mode == 1);
}

}  // namespace karuneo::shell
