// Database error reports: the diagnostic logs, the user's message with the server code explained,
// the fatal state that silences every later report, and the repair of a lost server connection.
// Each report belongs to one data-set session (its logs, its fatal state, its connections) and
// shows its message through the session's message interface.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "data/messages.h"
#include "data/report_state.h"
#include "db/database_error.h"

namespace karuneo::data {

class TDM;

// The server's internal consistency check, which ends the program. A lost connection is told by
// EDatabaseError::IsConnectionLost, whichever of its codes the server gave.
inline constexpr long kFbInternalConsistency = 335544333;

// Name (without extension) of the database error log in the log folder.
inline constexpr const char* kErrFbAccessName = "ErrFbAccess";

// Reports a database error: logs it to LogDir/ErrFbAccess.log (appended) and .txt (rewritten),
// naming the database that failed, shows `message` with the details unless it is empty or the
// connection was lost, enters the fatal state for an internal consistency check and, when
// `report` is set, tries to reopen both databases after a lost connection. Does nothing at all in
// the fatal state. Errors while writing the logs propagate.
void ShowFbError(TDM& dm, const db::EDatabaseError& e, const std::string& tag, const std::string& message,
                 bool report = true);

// Shows a message with the details under a heading; nothing when both are empty or in the fatal
// state.
void ShowErrorDetail(TDM& dm, const std::string& message, const std::string& details, DialogType type);

// Reports a database error of the trial-balance load: shows it and writes FB_ERROR.TXT
// (rewritten) and FB_ERROR.LOG (appended) in the install folder, or in the log folder when the
// install folder cannot be written or is not safe to write (a link at either name, a folder that
// everybody may write or that belongs to another user). With `texts`, their lines replace the
// client message.
void ShowDbErrorReport(TDM& dm, const db::EDatabaseError& e, const std::string& title,
                       const std::vector<std::string>* texts = nullptr);

// Shows a comma-separated text as one line per part; everything from the first "//" on is a
// remark and dropped. At most 51 lines: the parts beyond the 51st stay in the last line, still
// joined by commas.
void ShowMessageLines(TDM& dm, const std::string& text, DialogType type);

// Reports a failure of an operation that the caller then gives up or goes on from, under `tag`:
// a database error as the database error report (ShowFbError), anything else as an error box
// with `message` and the error's own text as details.
void ReportFailure(TDM& dm, const std::exception& e, const std::string& tag, const std::string& message);

// Raises the session's request to end the program and calls its handler (every time: the
// program may be asked more than once).
void RequestTermination(TDM& dm);

}  // namespace karuneo::data
