// Database error reports: the diagnostic logs, the user's message with the server code explained,
// the fatal state that silences every later report, and the repair of a lost server connection.
// Reports are made on the main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/messages.h"
#include "db/database_error.h"

namespace karuneo::data {

// The server's internal consistency check, which ends the program. A lost connection is told by
// DatabaseError::IsConnectionLost, whichever of its codes the server gave.
inline constexpr long kFbInternalConsistency = 335544333;

// Name (without extension) of the database error log in the log folder.
inline constexpr const char* kErrFbAccessName = "ErrFbAccess";

// Reports a database error: logs it to LogDir/ErrFbAccess.log (appended) and .txt (rewritten),
// naming the database that failed, shows `message` with the details unless it is empty or the
// connection was lost, enters the fatal state for an internal consistency check and, when
// `report` is set, tries to reopen both databases after a lost connection. Does nothing at all in
// the fatal state. Errors while writing the logs propagate.
void ShowFbError(const db::DatabaseError& e, const std::string& tag, const std::string& message,
                 bool report = true);

// Shows a message with the details under a heading; nothing when both are empty or in the fatal
// state.
void ShowErrorDetail(const std::string& message, const std::string& details, DialogType type);

// Reports a database error of the trial-balance load: shows it and writes FB_ERROR.TXT
// (rewritten) and FB_ERROR.LOG (appended) in the install folder, or in the log folder when the
// install folder cannot be written or is not safe to write (a link at either name, a folder that
// everybody may write or that belongs to another user). With `texts`, their lines replace the
// client message.
void ShowDbErrorReport(const db::DatabaseError& e, const std::string& title,
                       const std::vector<std::string>* texts = nullptr);

// Shows a comma-separated text as one line per part; everything from the first "//" on is a
// remark and dropped. At most 51 lines: the parts beyond the 51st stay in the last line, still
// joined by commas.
void ShowMessageLines(const std::string& text, DialogType type);

// The fatal state: once on, no report logs or shows anything and the program has been asked to
// end.
bool IsFatalState();
// Clears the fatal state, the termination request, the handler, the data version and the
// connection repair. Tests only: a program never leaves the fatal state.
void ResetFatalStateForTests();

// The data version of the open data set, written into the logs. The code that reads the version
// sets it (empty when no data set is open); the reports never query the database for it, so a
// report can never cause another one.
void SetReportDataVersion(const std::string& version);
const std::string& ReportDataVersion();

// The request to end the program. The reports raise it in the fatal state; the program installs
// a handler that starts its orderly shutdown (closing windows, not exiting on the spot) and
// checks TerminationRequested() at the points where it could carry on working.
using TerminationHandler = std::function<void()>;
void SetTerminationHandler(TerminationHandler handler);
bool TerminationRequested();
// Raises the request and calls the handler (every time: the program may be asked more than once).
void RequestTermination();

// The connections that a lost server connection closes and reopens. By default the data module's
// system and user databases; tests may install their own.
class TConnectionRepair {
public:
    virtual ~TConnectionRepair() = default;
    virtual bool DefConnected() = 0;
    // Closes the system database forcibly and disconnects it, ignoring every error.
    virtual void ForceCloseDef() = 0;
    // Connects the system database again on the current host; false when it does not connect.
    virtual bool ReconnectDef() = 0;
    virtual bool DatConnected() = 0;
    virtual void ForceCloseDat() = 0;
    // Whether the user database had been opened during this run (it has connection parameters).
    virtual bool DatWasOpened() = 0;
    // Connects the user database again on the current host and data folder, without registering.
    virtual bool ReconnectDat() = 0;
};

// Installs `repair` (nullptr restores the data module's); the caller keeps ownership.
void SetConnectionRepair(TConnectionRepair* repair);

}  // namespace karuneo::data
