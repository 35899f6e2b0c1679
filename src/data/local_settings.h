// The local settings file of the installation (TSystemDef::IniFile): the defaults written at the
// first start, before anybody has chosen a server.
#pragma once

#include "data/system_def.h"

namespace karuneo::data {

// Writes the default sections into def.IniFile, without any window:
//   APPLICATION  TOP 0, LEFT 0, WIDTH 1024, HEIGHT 738, CONNECT 0
//   LOCAL        HOSTNAME empty, GOGLOBAL NO, GROUP NO, SYSDIR, USER, PASSWORD from `def`
//   SERVER       HOSTNAME empty, GOGLOBAL NO, GROUP NO, SYSDIR empty, USER, PASSWORD from `def`
// and erases the sections DATABASE and MAINFORM. The file holds the database password in the
// clear, as the other programs of the suite read it, so it is kept readable by its owner only
// (mode 0600). True when everything was written; false (nothing shown) on any failure.
bool WriteDefaultLocalSettings(const TSystemDef& def);

}  // namespace karuneo::data
