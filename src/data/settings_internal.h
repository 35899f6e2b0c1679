// Helpers shared by the settings and basic-settings readers of the data module.
#pragma once

#include <exception>
#include <string>

namespace karuneo::data::settings_detail {

// Reports a failure under a tag: a database error as the database error report, anything else
// as an error box with the fixed text and the error's own text as details.
void ReportFailure(const std::exception& e, const std::string& tag, const std::string& message);

}  // namespace karuneo::data::settings_detail
