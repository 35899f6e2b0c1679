// Local file operations behind the data module's server file wrappers in stand-alone mode:
// folder and file tests, removal with or without the desktop trash, copy and move.
#pragma once

#include <filesystem>
#include <string>

namespace karuneo::data {

// Whether a folder must never be removed: the file-system root, the system folder (given, or
// "/usr" when none is given) or a path that resolves to one of them. A blank path counts as
// protected too.
bool IsProtectedFolder(const std::string& folder, const std::string& systemDir);

// Moves a file or folder into the user's trash ($XDG_DATA_HOME/Trash, default
// ~/.local/share/Trash) with its ".trashinfo" record, so that a file manager can put it back.
// Throws std::filesystem::filesystem_error (or std::runtime_error) when it cannot.
std::filesystem::path MoveToTrash(const std::filesystem::path& item);

// Removes a file or folder (a folder with everything in it), to the trash with `undo`.
// False when nothing was there or it could not be removed.
bool LocalRemove(const std::filesystem::path& item, bool undo);

// Copies a file (replacing the target) or a folder with its contents.
bool LocalCopy(const std::filesystem::path& source, const std::filesystem::path& target);

// Renames; an existing target is not replaced. Across file systems a file or folder is copied
// and the source removed.
bool LocalMove(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace karuneo::data
