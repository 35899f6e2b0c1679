/*
 * Makes a folder with a unique name under the system temporary directory, since mkdtemp fills in
 * the XXXXXX in place. The destructor removes the folder and everything in it.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>

namespace karuneo::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "karuneo-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "cannot create a temporary folder");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // Owner permissions are added to the top folder first, so remove_all can still empty it when a
    // test has taken those permissions away.
    std::error_code ec;  // a destructor must not throw; a left-over folder is harmless
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
    std::filesystem::remove_all(path_, ec);
}

}  // namespace karuneo::test
