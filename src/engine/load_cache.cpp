/*
 * Caches the balance load's prepared statements and the ACCTOTALNAME rows for each data module.
 * Each TotalNames call reads a guard row through DbTotalNameSource, and TTotalNameCache rereads
 * the names only when that guard differs from the one it remembers. When the guard shows another
 * database name or attachment, the kept name and source statements and the column positions are
 * dropped. SourceQuery and SourceColumns then prepare them again on the current connection.
 */
#include "engine/load_cache.h"

#include "data/data_module.h"
#include "db/database_error.h"
#include "db/statement.h"
#include "engine/trial_balance.h"

namespace karuneo::engine {

namespace {

// One aggregate row: cheap next to reading the names, and it moves with every committed change
// of the table. RDB$RECORD_VERSION is the transaction that wrote the row's current version.
constexpr const char* kGuardSql =
    "SELECT CURRENT_CONNECTION, COUNT(*), SUM(RDB$RECORD_VERSION), MAX(RDB$RECORD_VERSION) "
    "FROM ACCTOTALNAME";

}  // namespace

const std::vector<TTotalNameRow>& TTotalNameCache::Rows(TTotalNameSource& source) {
    const TTotalNameGuard guard = source.Guard();
    // The guard is queried on every call, so even a hit costs one aggregate query.
    if (guard_ && *guard_ == guard) return rows_;
    // Cleared before reading, so a throwing source.Rows() leaves no guard and the next call reads
    // again.
    guard_.reset();
    rows_.clear();
    rows_ = source.Rows();
    ++reads_;
    guard_ = guard;
    return rows_;
}

void TTotalNameCache::Clear() {
    guard_.reset();
    rows_.clear();
}

struct TBalanceLoadCache::Impl {
    data::TDM* dm = nullptr;
    std::unique_ptr<db::Statement> guard;
    std::unique_ptr<db::Statement> names;
    std::unique_ptr<db::Statement> source;
    std::optional<TSourceColumns> columns;
    std::vector<TSourceRow> rows;
    // The connection the kept statements were last used on.
    std::string connectedName;
    std::int64_t connectedAttachment = 0;

    // Every statement is made from the module's ACCDAT query; a null query becomes an
    // EDatabaseError.
    std::unique_ptr<db::Statement> MakeQuery(const char* sql) {
        std::unique_ptr<db::Statement> q = dm->CreateAccQuery("ACCDAT", true);
        if (!q) throw db::EDatabaseError("試算表読込: クエリを作成できません。");
        q->setSql(sql);
        return q;
    }
};

namespace {

class DbTotalNameSource final : public TTotalNameSource {
public:
    explicit DbTotalNameSource(TBalanceLoadCache::Impl& c) : c_(c) {}

    TTotalNameGuard Guard() override {
        if (!c_.guard) c_.guard = c_.MakeQuery(kGuardSql);
        db::Statement& q = *c_.guard;
        q.open();
        if (!q.fetch()) throw db::EDatabaseError("ACCTOTALNAME: no guard row");
        TTotalNameGuard g;
        g.database = c_.dm->IBDatabaseDAT.name();
        g.attachment = q.field(0u).asInt64();
        g.rows = q.field(1u).asInt64();
        g.versionSum = q.field(2u).asInt64();
        g.versionMax = q.field(3u).asInt64();
        q.close();
        // Before any load, the remembered attachment is 0 and the name empty, so the first guard
        // records the connection.
        if (g.database != c_.connectedName || g.attachment != c_.connectedAttachment) {
            // Another connection: the statements kept for the previous one start afresh.
            c_.names.reset();
            c_.source.reset();
            c_.columns.reset();
            c_.connectedName = g.database;
            c_.connectedAttachment = g.attachment;
        }
        return g;
    }

    std::vector<TTotalNameRow> Rows() override {
        if (!c_.names) c_.names = c_.dm->CreateAccQuery("ACCDAT", true);
        if (!c_.names) throw db::EDatabaseError("試算表読込: クエリを作成できません。");
        return ReadTotalNameRows(*c_.names);
    }

private:
    TBalanceLoadCache::Impl& c_;
};

}  // namespace

TBalanceLoadCache::TBalanceLoadCache(data::TDM& dm) : impl_(std::make_unique<Impl>()) { impl_->dm = &dm; }

TBalanceLoadCache::~TBalanceLoadCache() = default;

TBalanceLoadCache& TBalanceLoadCache::For(data::TDM& dm) {
    return dm.Caches.Get<TBalanceLoadCache>([&] { return std::make_unique<TBalanceLoadCache>(dm); });
}

void TBalanceLoadCache::Forget(data::TDM& dm) { dm.Caches.Drop<TBalanceLoadCache>(); }

const TBalanceLoadCache* TBalanceLoadCache::Kept(const data::TDM& dm) {
    return dm.Caches.Find<TBalanceLoadCache>();
}

const std::vector<TTotalNameRow>& TBalanceLoadCache::TotalNames() {
    DbTotalNameSource source(*impl_);
    return names_.Rows(source);
}

db::Statement& TBalanceLoadCache::SourceQuery() {
    if (!impl_->source) {
        // Column positions belong to the statement, so they are dropped whenever it is prepared
        // anew.
        impl_->columns.reset();
        impl_->source = impl_->MakeQuery(kBalanceSourceSql);
    }
    return *impl_->source;
}

const TSourceColumns& TBalanceLoadCache::SourceColumns() {
    db::Statement& q = SourceQuery();
    // Positions are looked up once per prepared statement.
    if (!impl_->columns) impl_->columns = TSourceColumns::Of(q);
    return *impl_->columns;
}

// Returned by reference so the caller refills it in place.
std::vector<TSourceRow>& TBalanceLoadCache::SourceRows() { return impl_->rows; }

}  // namespace karuneo::engine
