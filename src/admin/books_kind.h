// The four kinds of client data set that the admin tool can make.
#pragma once

#include <optional>
#include <string_view>

namespace karuneo::admin {

enum class BooksKind {
    General,      // sole proprietor, general statement (business income)
    RealEstate,   // sole proprietor, real-estate statement
    Agriculture,  // sole proprietor, agriculture statement
    Corporate,    // a company
};

// "general", "real-estate", "agriculture", "corporate" (case-insensitive; "realestate" and
// "real_estate" are accepted too). nullopt for anything else.
std::optional<BooksKind> ParseBooksKind(std::string_view text);
// The canonical text of a kind, as ParseBooksKind accepts it.
std::string_view BooksKindName(BooksKind kind);

// ACCDEF1.DATATYPE: 1 corporate, 2 individual.
int DataTypeOf(BooksKind kind);
// ACCDEF1.CODETYPE: 1 general (and corporate), 2 real estate, 4 agriculture.
int CodeTypeOf(BooksKind kind);
bool IsSoleProprietor(BooksKind kind);

}  // namespace karuneo::admin
