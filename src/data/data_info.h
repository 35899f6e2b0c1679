// The information file of a data folder ("qxacc.ini" beside the user database "qxacc.fdb"): the
// folder's status and who holds it, and a summary of the client's data, so that lists can be
// shown without opening every database.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/app_info.h"
#include "core/run_warnings.h"
#include "data/data_error.h"

namespace karuneo::db {
class Database;
class Transaction;
}  // namespace karuneo::db

namespace karuneo::data {

class TDM;
class TAppContext;

// Status codes of a data folder.
inline constexpr int kDataStatusNone = 0;  // folder or database unreadable
inline constexpr int kDataStatusNormal = 1;
inline constexpr int kDataStatusInUse = 2;
inline constexpr int kDataStatusLocked = 3;
inline constexpr int kDataStatusDamaged = 10;

// Share status: 1 the shared copy is free, 2 it has been fetched to a working copy.
inline constexpr int kShareStatusFree = 1;
inline constexpr int kShareStatusFetched = 2;

// The information file in memory. Operator codes are operator group * 10000 + operator number.
struct TDataInfomationRec {
    // [DATASTS]
    std::uint8_t Status = 0;       // STATUS
    int OpCode = 0;                // OPCODE
    std::string OpName;            // OPERATOR
    std::uint8_t ShareStatus = 0;  // SHARE_STATUS
    int ShareOpCode = 0;           // SHARE_OPCODE
    std::string ShareOpName;       // SHARE_OPERATOR
    int UpdateLock = 0;            // UPDATE_LOCK: 1 = updating the data is forbidden
    // [DATAINFO]
    std::string DataListName;  // DATALISTNAME (the company name when empty)
    std::string Code;          // CODE: client code
    int DataKbn = 0;           // DATAKBN: 1 corporate, 2 individual, 3 medical corporation
    int CodeKbn = 0;           // CODEKBN
    std::string Shougou;       // SHOUGOU: company name
    std::string Kana;          // KANA: its reading
    int Nendo = 0;             // NENDO: fiscal year number
    std::string Kishu;         // KISHU: "yyyy/mm/dd"
    std::string Kimatu;        // KIMATU: "yyyy/mm/dd"
    int Tanto = 0;             // TANTO: operator in charge
    int Siten = 0;             // SITEN: branches in use
    int SitenCnt = 0;          // SITENCNT
    int Bumon = 0;             // BUMON: departments in use
    int BumonCnt = 0;          // BUMONCNT
    int Siwake = 0;            // SIWAKE: journal count
    int TotalSiwake = 0;       // TOTALSIWAKE: journal count with corrections
    int VerMajor = 0;          // VERSION1 "%d.%d.%d"
    int VerMinor1 = 0;
    int VerMinor2 = 0;
    std::string VerText;         // VERSION2
    std::uint8_t GassanKbn = 0;  // GASSANKBN: consolidation kind
    int UseMyNumber = 0;         // USEMYNUMBER

    bool operator==(const TDataInfomationRec&) const = default;
};

// An operation that this build cannot carry out yet.
class EDataInfoError : public EDataError {
public:
    using EDataError::EDataError;
};

// The word shown for a status code ("状態不明" for an unknown code).
std::string DataLockStatusName(int status);

// Name of the information file: the user database's file name with ".ini".
std::string DataInfoFileName(const TAppInfoRec& app);

// Reads the information of a data folder into `rec` (cleared first). Stand-alone: a blank path
// or a folder with neither the database nor the information file gives the cleared record
// (status 0); a database without an information file (on a local disk) is opened on a
// connection of its own and the file is written from it (status 0 when it cannot be opened);
// missing keys read as their defaults and an unreadable file as a record of defaults.
// Client mode (install mode 1) needs the data list and throws EDataInfoError for now.
bool ReadIniFile(const TAppContext& app, const std::string& serverName, const std::string& dataPath,
                 TDataInfomationRec& rec);

// Writes the information file of `dataPath`: section "DATASTS", "DATAINFO", or both when
// `section` is empty. Each section is erased and rewritten; operator codes and names only when
// the code is not 0. Does nothing for a blank path; throws EIniFileError when the file cannot be
// written.
// A value the file cannot hold as it is (a client name typed with a line break, bytes of the
// database that are no Shift_JIS character) is stored as StorableIniValue makes it, and with
// `warnings` each such key adds one line naming the file, the key and what was replaced.
void WriteIniFile(const TAppContext& app, const std::string& dataPath, const std::string& section,
                  const TDataInfomationRec& rec, TRunWarnings* warnings = nullptr);

// A text value in a form an INI line in Shift_JIS can hold: each line break (CR LF, CR or LF) a
// blank, each character that Shift_JIS cannot hold (U+FFFD stands for bytes that were no
// character) a decimal numeric character reference such as "&#65533;", as the intermediate file
// writes it. `replaced` (when given) receives what was replaced, in words for the warning; empty
// when the value is stored as it is.
std::string StorableIniValue(const std::string& value, std::string* replaced = nullptr);

// Stand-alone only (nothing in client mode or for a blank path): sets STATUS (SHARE_STATUS);
// status 1 removes the operator keys, any other status records the signed-in operator.
void SetStatus(const TAppContext& app, const std::string& dataPath, int status);
void SetShareStatus(const TAppContext& app, const std::string& dataPath, int status);
// Sets the share status only when it differs from the file's; true when it was written.
bool MarkShareStatus(const TAppContext& app, const std::string& dataPath, int status);

// Fills the data summary of `rec` from the connected user database of the data module (the
// status and operator fields are left alone). False on a database error, which is left to the
// caller to report.
bool GetDataInfoRec(TDM& dm, TDataInfomationRec& rec);
// The same on any connected user database, in `tr` (started and ended here when not active).
bool FillDataInfoFromDatabase(db::Database& database, db::Transaction& tr, TDataInfomationRec& rec);

}  // namespace karuneo::data
