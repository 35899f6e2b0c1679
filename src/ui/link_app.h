// karuneo-link from start to end: the options answered without a window, the instance guards,
// the start-up stops, the main window, and the result handed to the caller when it closes.
#pragma once

#include <QString>
#include <string>

#include "shell/command_line.h"

namespace karuneo::ui {

// The text of --help.
extern const char* const kLinkUsage;

// Hands `exitResult` to the caller named on the command line: an X11 client message on the xcb
// platform; on any other platform nothing is posted. Returns the line written to the log.
std::string PostResultToCaller(const shell::TCallerLink& caller, int exitResult);

// The whole program; returns the process exit code (the result itself goes to the caller).
int RunLinkProgram(int argc, char** argv);

}  // namespace karuneo::ui
