// The generated books as the rows of the user database's tables, in the order they are written.
#pragma once

#include <vector>

#include "admin/books.h"

namespace karuneo::admin {

// Major, minor and patch of the data version written into ACCVERSION.
inline constexpr int kDataVersion[3] = {8, 1, 0};

std::vector<Table> BooksToTables(const Books& books);

}  // namespace karuneo::admin
