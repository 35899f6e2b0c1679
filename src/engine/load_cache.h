// What the balance load keeps between loads on one user-database connection: its prepared
// statements and the total names of ACCTOTALNAME. The names are read again whenever the
// connection or the table may have changed, so a load still sees the names of its own snapshot.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/total_layout.h"

namespace karuneo::data {
class TDM;
}
namespace karuneo::db {
class Statement;
}

namespace karuneo::engine {

struct TSourceColumns;
struct TSourceRow;

// The state of ACCTOTALNAME as far as the cache cares: which attachment read it and a fingerprint
// of its rows' record versions. Any committed insert, update or delete changes the count or the
// versions; a new attachment (a reconnect, another data set) changes the attachment id.
struct TTotalNameGuard {
    std::string database;  // the connection string the database was opened with
    std::int64_t attachment = 0;
    std::int64_t rows = 0;
    std::int64_t versionSum = 0;
    std::int64_t versionMax = 0;
    bool operator==(const TTotalNameGuard&) const = default;
};

// Where the cache gets the guard and the rows from; the database implementation reads them
// through the snapshot transaction of the load.
class TTotalNameSource {
public:
    virtual ~TTotalNameSource() = default;
    virtual TTotalNameGuard Guard() = 0;
    virtual std::vector<TTotalNameRow> Rows() = 0;
};

// Total-name rows remembered with the guard they were read under.
class TTotalNameCache {
public:
    // The rows for the source's current state: the remembered ones when the guard is unchanged,
    // otherwise read again. A failed read leaves the cache empty.
    const std::vector<TTotalNameRow>& Rows(TTotalNameSource& source);
    void Clear();
    // How many times the rows were actually read.
    int Reads() const { return reads_; }

private:
    std::optional<TTotalNameGuard> guard_;
    std::vector<TTotalNameRow> rows_;
    int reads_ = 0;
};

// The prepared statements and the total-name cache of the balance load for one data-set session's
// user database. The session keeps it (TDM::Caches) and releases it before its connection
// closes, so each session has its own and none outlives its attachment.
class TBalanceLoadCache {
public:
    // The cache of `dm`, bound to its user database and snapshot transaction; made on first use.
    static TBalanceLoadCache& For(data::TDM& dm);
    // Forgets everything (statements and names); the next load prepares and reads afresh. Called
    // after a failed load, whose statements may no longer be usable.
    static void Forget(data::TDM& dm);
    // The cache `dm` keeps, if any.
    static const TBalanceLoadCache* Kept(const data::TDM& dm);

    // The total-name rows for the active snapshot transaction.
    const std::vector<TTotalNameRow>& TotalNames();
    // The statement for the balance source, prepared once and kept, with its column positions.
    db::Statement& SourceQuery();
    const TSourceColumns& SourceColumns();
    // Rows of the last load, kept so that their storage is reused.
    std::vector<TSourceRow>& SourceRows();
    int TotalNameReads() const { return names_.Reads(); }

    // A cache bound to the user database and snapshot transaction of `dm`; For() keeps the
    // process's one.
    explicit TBalanceLoadCache(data::TDM& dm);
    ~TBalanceLoadCache();
    TBalanceLoadCache(const TBalanceLoadCache&) = delete;
    TBalanceLoadCache& operator=(const TBalanceLoadCache&) = delete;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    TTotalNameCache names_;
};

}  // namespace karuneo::engine
