// The module launcher: framework dialogs start one another by name, hand over key=value
// parameters as text and get an integer back. Modules register a factory under a name before
// the main window exists; every module is built into the program.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/messages.h"

namespace karuneo::shell {

inline constexpr const char* kNoModuleInterfaceText =
    "処理を起動するためのインターフェースが実装されていません。\rライブラリのロードに失敗した可能性があります"
    "。";

// The data selection dialog's module name.
inline constexpr const char* kDataSelectionModule = "QvDataSenkaku";

// What a module offers its launcher.
class TModule {
public:
    virtual ~TModule() = default;
    // Called before ShowModule with the parameter lines ("key=value").
    virtual void SetParams(const std::vector<std::string>& params) = 0;
    // Modal: shows the module as a dialog and returns its result (1 confirmed); otherwise shows
    // it and returns at once.
    virtual int ShowModule(bool modal) = 0;
};

// A module class: one factory function. Registering the same class twice keeps the first name.
struct TModuleClass {
    std::unique_ptr<TModule> (*create)() = nullptr;
};

// The busy cursor the launcher tests and sets: an hourglass on screen means a launch or a long
// task is under way.
class TBusyCursor {
public:
    virtual ~TBusyCursor() = default;
    virtual bool IsBusy() const = 0;
    virtual void SetBusy(bool busy) = 0;
};

class TModuleLauncher {
public:
    // Messages (the interface error) go to `messages`.
    TModuleLauncher(TBusyCursor& cursor, data::TMessages& messages) : cursor_(cursor), messages_(messages) {}

    void RegisterModule(const TModuleClass& moduleClass, const std::string& name);
    bool IsRegistered(const std::string& name) const;

    // Starts the named module; mode 1 shows it modally. -1 when it was not started.
    int Launch(const std::string& name, int mode, const std::string& params);

    // The lines a module gets: the text split at CR, LF or CR LF, then "FormStyle=2" in mode 1,
    // "FormStyle=0" in any other mode.
    static std::vector<std::string> ParamLines(const std::string& params, int mode);

private:
    struct Entry {
        const TModuleClass* moduleClass;
        std::string name;
    };
    TBusyCursor& cursor_;
    data::TMessages& messages_;
    std::vector<Entry> entries_;
};

}  // namespace karuneo::shell
