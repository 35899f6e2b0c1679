// The basic settings (ACCDEF1) and the client settings (ACCREG) of a generated data set.
#pragma once

#include "admin/books.h"

namespace karuneo::admin {

struct SettingsChoice {
    int taxDefault = 0;  // TAXDEFUH: 0 tax-inclusive, 1 tax-exclusive
    int taxuHasuu = 0;   // output-tax rounding
    int taxhHasuu = 0;   // input-tax rounding
    int nendo = 1;
};
SettingsChoice ChooseSettings(const GenerateOptions& options);

Table BasicSettingsTable(const GenerateOptions& options, const SettingsChoice& choice);
Table ClientSettingsTable(const GenerateOptions& options);

// "yyyy/mm/dd"
std::string DateText(Date date);

}  // namespace karuneo::admin
