// The state of the database error reports of one data-set session: the fatal state that silences
// every later report, the request to end the program, the data version written into the logs and
// the connections that a lost server connection closes and reopens.
#pragma once

#include <functional>
#include <string>

namespace karuneo::data {

// The connections that a lost server connection closes and reopens. By default the session's
// own system and user databases; tests may install their own.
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

// The request to end the program: the program's handler starts its orderly shutdown (closing
// windows, not exiting on the spot).
using TerminationHandler = std::function<void()>;

struct TReportState {
    // Once on, no report logs or shows anything and the program has been asked to end. A program
    // never leaves it.
    bool Fatal = false;
    bool TerminationRequested = false;
    TerminationHandler OnTermination;
    // The data version of the open data set, written into the logs. The code that reads the
    // version sets it (empty when no data set is open); the reports never query the database
    // for it, so a report can never cause another one.
    std::string DataVersion;
    // nullptr: the session's own databases.
    TConnectionRepair* Repair = nullptr;
};

}  // namespace karuneo::data
