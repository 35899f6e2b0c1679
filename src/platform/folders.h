// Where things live on this machine: the program's folder, the shared data root, the user's
// documents, the temporary folder, and the names of the computer and the user.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace karuneo::platform {

// Folder of the running executable, without a trailing separator.
std::filesystem::path ExecutableDir();

// The common application-data folder: $KARUNEO_DATA_ROOT when set, else $XDG_DATA_HOME, else
// ~/.local/share. Empty when none can be determined.
std::filesystem::path CommonDataDir();

// The user's documents folder: the folder `xdg-user-dir DOCUMENTS` would name (XDG_DOCUMENTS_DIR of
// $XDG_CONFIG_HOME/user-dirs.dirs, else of the environment) when it exists and is not the home
// folder itself, else ~/Documents when it exists, else the home folder.
std::filesystem::path DocumentsDir();

// $TMPDIR when it names an existing folder, else /tmp.
std::filesystem::path TempDir();

// The system folder and the system drive's root.
std::filesystem::path SystemDir();
std::filesystem::path SystemDriveRoot();

// The computer's name; nullopt when the system refuses it.
std::optional<std::string> ComputerName();
// The name of the account running the program; empty when unknown.
std::string UserName();

// Value of an environment variable; nullopt when unset.
std::optional<std::string> GetEnv(const char* name);

}  // namespace karuneo::platform
