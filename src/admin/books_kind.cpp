/*
 * Maps the books kinds to and from their command-line names and to the data type and code type
 * written into the user database.
 */
#include "admin/books_kind.h"

#include <cctype>
#include <string>

namespace karuneo::admin {

// Matching ignores case; real-estate has three spellings, and anything else gives nullopt.
std::optional<BooksKind> ParseBooksKind(std::string_view text) {
    std::string t;
    for (char c : text) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "general") return BooksKind::General;
    if (t == "real-estate" || t == "realestate" || t == "real_estate") return BooksKind::RealEstate;
    if (t == "agriculture") return BooksKind::Agriculture;
    if (t == "corporate") return BooksKind::Corporate;
    return std::nullopt;
}

std::string_view BooksKindName(BooksKind kind) {
    switch (kind) {
        case BooksKind::General:
            return "general";
        case BooksKind::RealEstate:
            return "real-estate";
        case BooksKind::Agriculture:
            return "agriculture";
        case BooksKind::Corporate:
            return "corporate";
    }
    // Reached only for a value outside the enumerators.
    return "general";
}

// Only corporate books get data type 1, the kind IsSoleProprietor rejects; every other kind gets
// 2.
int DataTypeOf(BooksKind kind) { return kind == BooksKind::Corporate ? 1 : 2; }

int CodeTypeOf(BooksKind kind) {
    switch (kind) {
        case BooksKind::RealEstate:
            return 2;
        case BooksKind::Agriculture:
            return 4;
        default:
            return 1;
    }
}

bool IsSoleProprietor(BooksKind kind) { return kind != BooksKind::Corporate; }

}  // namespace karuneo::admin
