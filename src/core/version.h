// Comparison of dotted version texts such as "8.0.0".
#pragma once

#include <string_view>

namespace karuneo {

// True when the version `have` is at least `need`.
//
// Each text is split at "." into parts: one part reads as (p1, 0, 0), two as (p1, p2, 0), three as
// (p1, p2, p3) and any other count as (0, 0, 0). A part that is not an integer counts as 0. The
// triple is written "%.2d%.2d%.2d" and read as one number, so a part of 100 or more simply adds
// digits ("8.100.0" is 810000 and beats "9.0.0"). `have` must also come out greater than 0.
bool VersionAtLeast(std::string_view have, std::string_view need);

// The single number that VersionAtLeast compares ("8.0.0" gives 80000); 0 when the text does not
// give one.
long long VersionNumber(std::string_view version);

}  // namespace karuneo
