/*
 * Implements prepared SQL statements over the Firebird object interface. Named parameters are
 * translated once per text, values are held as logical ParamValues and mapped to an input message
 * only at execution, and result rows are read in place from the output buffer through Field.
 * Preparation is lazy: assignSql prepares when the transaction is active, otherwise the first call
 * that needs metadata does. The input message layout is rebuilt only when the parameter signature
 * changes between executions, and statements made by Reused hand their prepared state back to the
 * attachment on release instead of freeing it.
 */
#include "db/statement.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "core/cp932.h"
#include "db/fb_internal.h"

namespace karuneo::db {

using namespace Firebird;

namespace {

// Engine character set ids: NONE is sent for text bound to a non-text column, OCTETS marks binary
// text that is returned undecoded and untrimmed.
constexpr short kCharsetNone = 0;
constexpr short kCharsetOctets = 1;

std::string Upper(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Strict conversion refuses characters CP932 cannot hold; the encoding error becomes an
// EDatabaseError so callers of this layer catch one error type.
std::string ToCp932(std::string_view utf8) {
    try {
        return Utf8ToCp932(utf8, Unmappable::Strict);
    } catch (const EEncodingError& e) {
        throw EDatabaseError(std::string("text cannot be sent in CP932: ") + e.what());
    }
}

// memcpy reads and writes message fields at any offset without alignment or aliasing concerns.
template <class T>
T Load(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T>
void Store(unsigned char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

// Pow10(4) is 10000; n of zero or less gives 1.
std::int64_t Pow10(int n) {
    std::int64_t r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

using Column = ColumnInfo;

// Reads all seven attributes of column i under one status object.
Column Describe(IMessageMetadata* meta, unsigned i) {
    return fb::Call([&](ThrowStatusWrapper* st) {
        Column c;
        c.type = meta->getType(st, i);
        c.subType = meta->getSubType(st, i);
        c.scale = meta->getScale(st, i);
        c.length = meta->getLength(st, i);
        c.charset = meta->getCharSet(st, i);
        c.offset = meta->getOffset(st, i);
        c.nullOffset = meta->getNullOffset(st, i);
        return c;
    });
}

bool IsExactNumeric(unsigned type) { return type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64; }
bool IsText(unsigned type) { return type == SQL_TEXT || type == SQL_VARYING; }

// Examples: (-12345, -2) gives "-123.45"; (5, -3) pads the fraction "5" to "005" and gives
// "0.005"; (1200, -2) strips the fraction "00" and gives "12"; (7, 2) gives "700". Negating
// through unsigned keeps INT64_MIN from overflowing.
std::string FormatScaled(std::int64_t value, int scale) {
    if (scale >= 0) return std::to_string(value) + std::string(static_cast<size_t>(scale), '0');
    bool negative = value < 0;
    unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    auto divisor = static_cast<unsigned long long>(Pow10(-scale));
    std::string whole = std::to_string(magnitude / divisor);
    std::string frac = std::to_string(magnitude % divisor);
    frac.insert(0, static_cast<size_t>(-scale) - frac.size(), '0');
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    std::string s = negative ? "-" : "";
    s += whole;
    if (!frac.empty()) s += "." + frac;
    return s;
}

std::string FormatDouble(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string FormatDate(Date d) {
    DateParts p = DecodeDate(d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", p.year, p.month, p.day);
    return buf;
}

// Milliseconds appear only when nonzero: "12:30:05" or "12:30:05.250".
std::string FormatTime(Date d) {
    TimeParts t = DecodeTime(d);
    char buf[32];
    if (t.millisecond)
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", t.hour, t.minute, t.second, t.millisecond);
    else
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return buf;
}

// The program's day 0 becomes engine day 15018; floor sends a negative value such as -0.25 to day
// -1, that is engine day 15017.
ISC_DATE ToIscDate(Date d) { return static_cast<ISC_DATE>(std::floor(d)) + fb::kDateOffset; }

// Units are 1/10000 s, so 0.5 days gives 432000000. A value just under the next day rounds to
// 864000000; TIME cannot carry into a date, so the clamp keeps it at 863999999.
ISC_TIME ToIscTime(Date d) {
    double frac = d - std::floor(d);
    auto units = static_cast<std::int64_t>(std::llround(frac * static_cast<double>(fb::kTimeUnitsPerDay)));
    return static_cast<ISC_TIME>(std::clamp<std::int64_t>(units, 0, fb::kTimeUnitsPerDay - 1));
}

// Unlike ToIscTime, a timestamp carries rounding into the date: 1.99999999999 rounds to 864000000
// units and becomes day 2 at 00:00.
ISC_TIMESTAMP ToIscTimestamp(Date d) {
    double day = std::floor(d);
    auto units = std::llround((d - day) * static_cast<double>(fb::kTimeUnitsPerDay));
    if (units >= fb::kTimeUnitsPerDay) {  // rounding reached midnight
        day += 1;
        units = 0;
    }
    ISC_TIMESTAMP ts;
    ts.timestamp_date = static_cast<ISC_DATE>(day) + fb::kDateOffset;
    ts.timestamp_time = static_cast<ISC_TIME>(units);
    return ts;
}

// Inverses of the above: engine day 15018 gives 0.0 and 216000000 units give 0.25, that is 06:00.
Date FromIscDate(ISC_DATE d) { return static_cast<double>(d - fb::kDateOffset); }
Date FromIscTime(ISC_TIME t) { return static_cast<double>(t) / static_cast<double>(fb::kTimeUnitsPerDay); }

std::string TrimBlanks(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Impl

Statement::Impl::~Impl() {
    // The cursor, metadata and handle are freed before the statement leaves the database's list;
    // unregister does nothing when db was never set.
    unprepare();
    unregister();
}

// The database's list lets Database::Impl reach every live statement when it releases its
// dependents; each registered Impl leaves it again in unregister.
void Statement::Impl::registerWith() { db->statements.push_back(this); }

void Statement::Impl::unregister() noexcept {
    if (db) std::erase(db->statements, this);
}

// If close fails, release still drops the reference. Either way the cursor, any pending procedure
// row and the current row are gone, so Field reads fail until the next fetch.
void Statement::Impl::closeCursor() noexcept {
    if (cursor) {
        if (!fb::CallQuietly([&](ThrowStatusWrapper* st) { cursor->close(st); })) cursor->release();
        cursor = nullptr;
    }
    pendingProcedureRow = false;
    rowValid = false;
}

// Drops the engine state only: sql, translated names and parameter values stay, so ensurePrepared
// can prepare the same text again.
void Statement::Impl::unprepare() noexcept {
    closeCursor();
    for (auto** meta : {&inDeclared, &inMeta, &outMeta}) {
        if (*meta) (*meta)->release();
        *meta = nullptr;
    }
    inSignature.clear();
    if (handle) {
        if (!fb::CallQuietly([&](ThrowStatusWrapper* st) { handle->free(st); })) handle->release();
        handle = nullptr;
    }
}

// A transaction whose handle is null is not active, whether never started or already committed or
// rolled back.
ITransaction* Statement::Impl::requireTransaction() const {
    if (!tr || !tr->handle) fb::Misuse("the statement's transaction is not active: " + sql.substr(0, 60));
    return tr->handle;
}

// Does nothing once prepared. The CP932 text is prepared in dialect 3 with its metadata
// prefetched, then type, both message descriptions and the output aliases are read.
void Statement::Impl::ensurePrepared() {
    if (handle) return;
    if (sql.empty()) fb::Misuse("the statement has no SQL text");
    IAttachment* att = db->requireAttachment();
    ITransaction* tra = requireTransaction();
    std::string text = ToCp932(translated.text);
    handle = fb::CallOn(db->name, [&](ThrowStatusWrapper* st) {
        return att->prepare(st, tra, static_cast<unsigned>(text.size()), text.c_str(), 3,
                            IStatement::PREPARE_PREFETCH_METADATA);
    });
    try {
        fb::Call([&](ThrowStatusWrapper* st) {
            type = handle->getType(st);
            inDeclared = handle->getInputMetadata(st);
            outMeta = handle->getOutputMetadata(st);
            outBuffer.assign(outMeta->getMessageLength(st), 0);
            unsigned n = outMeta->getCount(st);
            outNames.clear();
            outIndex.clear();
            for (unsigned i = 0; i < n; ++i) {
                outNames.push_back(Upper(Cp932ToUtf8(outMeta->getAlias(st, i))));
                outIndex.try_emplace(outNames.back(), i);  // a repeated alias names its first column
            }
        });
        outColumns.clear();
        // Describe runs its own Call, so the columns are described after the block above has
        // finished.
        for (unsigned i = 0; i < outNames.size(); ++i) outColumns.push_back(Describe(outMeta, i));
        unsigned count = fb::Call([&](ThrowStatusWrapper* st) { return inDeclared->getCount(st); });
        inDeclaredColumns.clear();
        for (unsigned i = 0; i < count; ++i) inDeclaredColumns.push_back(Describe(inDeclared, i));
        // positionToValue maps by position, so the engine's count of '?' markers must equal the
        // names TranslateNamedParameters found.
        if (count != translated.names.size())
            fb::Misuse("the statement has " + std::to_string(count) + " parameters, the text names " +
                       std::to_string(translated.names.size()));
    } catch (...) {
        // Any failure after prepare releases the half-filled state, so the next call starts again
        // from a null handle.
        unprepare();
        throw;
    }
}

namespace {

// ASCII letters compared without case, as SQL compares unquoted names.
bool SameName(std::string_view upper, std::string_view name) {
    // upper is already upper-cased and only name is folded: ("CUSTOMER_ID", "customer_id") match,
    // ("CUSTOMER_ID", "customer") differ by length.
    if (upper.size() != name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (upper[i] != static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])))) return false;
    }
    return true;
}

}  // namespace

// A leading ':' is optional, so ":id" and "ID" both find "ID". The search is linear over the
// unique names; an unknown name ends in Misuse.
unsigned Statement::Impl::valueIndex(std::string_view name) const {
    std::string_view key = name;
    if (!key.empty() && key[0] == ':') key.remove_prefix(1);
    for (unsigned i = 0; i < uniqueNames.size(); ++i) {
        if (SameName(uniqueNames[i], key)) return i;
    }
    fb::Misuse("unknown parameter name \"" + std::string(name) + "\" in: " + sql.substr(0, 80));
}

// outIndex holds upper-cased aliases. A name with no lower-case ASCII letter that missed cannot
// match after upper-casing either and returns at once; "amount" misses, then "AMOUNT" is looked
// up.
std::optional<unsigned> Statement::Impl::findOutput(std::string_view name) const {
    // Callers write names in capitals nearly always: that look-up needs no copy.
    if (auto it = outIndex.find(name); it != outIndex.end()) return it->second;
    const bool lower = std::any_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    if (!lower) return std::nullopt;
    if (auto it = outIndex.find(Upper(name)); it != outIndex.end()) return it->second;
    return std::nullopt;
}

// Unpreparing first keeps a statement from holding the handle of its previous text. Example: names
// [A, B, A] give uniqueNames [A, B], positionToValue [0, 1, 0] and two NULL values, so one setter
// fills both positions of A.
void Statement::Impl::assignSql(std::string_view text) {
    unprepare();
    translated = TranslateNamedParameters(text);
    sql = std::string(text);
    uniqueNames.clear();
    positionToValue.clear();
    for (const auto& name : translated.names) {
        auto it = std::find(uniqueNames.begin(), uniqueNames.end(), name);
        if (it == uniqueNames.end()) {
            uniqueNames.push_back(name);
            it = uniqueNames.end() - 1;
        }
        positionToValue.push_back(static_cast<unsigned>(it - uniqueNames.begin()));
    }
    values.assign(uniqueNames.size(), ParamValue{});
    // Preparing needs an active transaction and a live attachment; without them it waits for
    // ensurePrepared at the first execute, open or metadata call.
    if (tr->handle && db->attachment) ensurePrepared();
}

// Handle, metadata and input layout stay, so the next user skips prepare; values go back to NULL
// so that user never sends the previous one's parameters.
void Statement::Impl::resetForReuse() noexcept {
    closeCursor();
    std::fill(values.begin(), values.end(), ParamValue{});
    affected = 0;
}

namespace {

// The field of the message sent for one parameter.
struct Wire {
    // One field as handed to the metadata builder; null means only the null indicator is sent and
    // the data bytes are not written.
    unsigned type;
    int subType = 0;
    int scale = 0;
    unsigned length;
    unsigned charset = 0;
    bool null = false;
};

// Example: for a VARCHAR(40) column 30 bytes give 40 and 80 bytes give 80; for a non-text column
// 10 bytes give 64. The result is at least 1 byte.
unsigned TextCapacity(size_t bytes, const Column& declared) {
    // A stable length keeps the message layout unchanged between executions.
    size_t cap =
        IsText(declared.type) ? std::max<size_t>(declared.length, bytes) : std::max<size_t>(64, bytes);
    return static_cast<unsigned>(std::max<size_t>(cap, 1));
}

// A NULL keeps the declared description. Text becomes a blob for blob columns, otherwise VARYING,
// in charset NONE when the column is not text so the engine converts the string. The last Amount
// case, INT64 at scale -4, carries the raw value unchanged.
Wire WireFor(const ParamValue& v, const Column& d) {
    using K = ParamValue::Kind;
    switch (v.kind) {
        case K::Null:
            return {d.type, d.subType, d.scale, d.length, d.charset, true};
        case K::Text:
            if (d.type == SQL_BLOB) return {SQL_BLOB, d.subType, 0, sizeof(ISC_QUAD), d.charset};
            return {SQL_VARYING, 0, 0, TextCapacity(v.text.size(), d),
                    IsText(d.type) ? d.charset : kCharsetNone};
        case K::Integer:
        case K::Bool:
            if (d.type == SQL_BOOLEAN) return {SQL_BOOLEAN, 0, 0, 1};
            return {SQL_INT64, 0, 0, 8};
        case K::Double:
            return {SQL_DOUBLE, 0, 0, 8};
        case K::Amount:
            if (IsExactNumeric(d.type)) return {SQL_INT64, 0, d.scale, 8};
            if (d.type == SQL_DOUBLE || d.type == SQL_FLOAT || d.type == SQL_D_FLOAT)
                return {SQL_DOUBLE, 0, 0, 8};
            if (IsText(d.type)) return {SQL_VARYING, 0, 0, TextCapacity(32, d), d.charset};
            return {SQL_INT64, 0, -4, 8};
        case K::Date:
            if (d.type == SQL_TYPE_DATE) return {SQL_TYPE_DATE, 0, 0, sizeof(ISC_DATE)};
            if (d.type == SQL_TYPE_TIME) return {SQL_TYPE_TIME, 0, 0, sizeof(ISC_TIME)};
            return {SQL_TIMESTAMP, 0, 0, sizeof(ISC_TIMESTAMP)};
    }
    return {d.type, d.subType, d.scale, d.length, d.charset, true};
}

// Type in the low bits, then subtype, scale and charset in one byte each, and length in the top 24
// bits; scale -4 is stored as 0xFC.
std::uint64_t Signature(const Wire& w) {
    return static_cast<std::uint64_t>(w.type) | (static_cast<std::uint64_t>(w.subType & 0xFF) << 16) |
           (static_cast<std::uint64_t>(w.scale & 0xFF) << 24) |
           (static_cast<std::uint64_t>(w.charset & 0xFF) << 32) |
           (static_cast<std::uint64_t>(w.length & 0xFFFFFF) << 40);
}

// Each call creates a new blob in the transaction and writes it in segments of at most 32768
// bytes; empty text gives a blob with no segments. On failure the blob is released instead of
// closed.
void WriteBlob(IAttachment* att, ITransaction* tra, const std::string& bytes, ISC_QUAD* id) {
    fb::Call([&](ThrowStatusWrapper* st) {
        IBlob* blob = att->createBlob(st, tra, id, 0, nullptr);
        try {
            constexpr size_t kSegment = 32768;
            for (size_t pos = 0; pos < bytes.size(); pos += kSegment) {
                auto n = static_cast<unsigned>(std::min(kSegment, bytes.size() - pos));
                blob->putSegment(st, n, bytes.data() + pos);
            }
            blob->close(st);
        } catch (...) {
            blob->release();
            throw;
        }
    });
}

}  // namespace

// Walks positions, not names: each '?' gets the value of its name and the declared column of its
// own position.
void Statement::Impl::buildInput() {
    unsigned count = static_cast<unsigned>(positionToValue.size());
    std::vector<Wire> wires;
    std::vector<std::uint64_t> signature;
    for (unsigned i = 0; i < count; ++i) {
        wires.push_back(WireFor(values[positionToValue[i]], inDeclaredColumns[i]));
        signature.push_back(Signature(wires.back()));
    }
    // Example: a text bound to VARCHAR(40) growing from 30 to 80 bytes changes its length from 40
    // to 80, so the signature differs and a new layout is built; the same signatures reuse inMeta
    // and inBuffer.
    if (!inMeta || signature != inSignature) {
        if (inMeta) inMeta->release();
        inMeta = nullptr;
        inMeta = fb::Call([&](ThrowStatusWrapper* st) {
            IMetadataBuilder* builder = fb::Master()->getMetadataBuilder(st, count);
            try {
                for (unsigned i = 0; i < count; ++i) {
                    const Wire& w = wires[i];
                    builder->setType(st, i, w.type);
                    builder->setSubType(st, i, w.subType);
                    builder->setLength(st, i, w.length);
                    builder->setCharSet(st, i, w.charset);
                    builder->setScale(st, i, w.scale);
                }
                IMessageMetadata* meta = builder->getMetadata(st);
                // The builder is released once the metadata exists; that metadata is a separate
                // object, held in inMeta until the next rebuild or unprepare.
                builder->release();
                return meta;
            } catch (...) {
                builder->release();
                throw;
            }
        });
        inSignature = signature;
        // The buffer is zeroed only when rebuilt; every value or null indicator below is written
        // again on each call.
        inBuffer.assign(fb::Call([&](ThrowStatusWrapper* st) { return inMeta->getMessageLength(st); }), 0);
        inColumns.clear();
        for (unsigned i = 0; i < count; ++i) inColumns.push_back(Describe(inMeta, i));
    }

    for (unsigned i = 0; i < count; ++i) {
        const Column& m = inColumns[i];
        const Wire& w = wires[i];
        const ParamValue& v = values[positionToValue[i]];
        unsigned char* p = inBuffer.data() + m.offset;
        // The null indicator is a short, -1 for NULL and 0 for a value, written before the data so
        // a NULL position can skip its data.
        Store<short>(inBuffer.data() + m.nullOffset, w.null ? -1 : 0);
        if (w.null) continue;
        using K = ParamValue::Kind;
        switch (w.type) {
            case SQL_VARYING: {
                // An Amount bound to a text column is sent as its toString text. VARYING layout: a
                // 2-byte length, then the bytes.
                std::string text = v.kind == K::Amount ? Amount::fromRaw(v.integer).toString() : v.text;
                Store<std::uint16_t>(p, static_cast<std::uint16_t>(text.size()));
                std::memcpy(p + 2, text.data(), text.size());
                break;
            }
            case SQL_BLOB: {
                ISC_QUAD id{};
                // A blob is written in the statement's transaction at each execution and its id
                // placed in the message.
                WriteBlob(db->requireAttachment(), requireTransaction(), v.text, &id);
                Store(p, id);
                break;
            }
            case SQL_BOOLEAN:
                *p = (v.kind == K::Bool ? v.boolean : v.integer != 0) ? 1 : 0;
                break;
            case SQL_INT64:
                // Raw amount units go as they are at scale -4; any other scale, such as -2 for a
                // NUMERIC(18,2) column, goes through Amount::toScaled.
                if (v.kind == K::Amount)
                    Store<std::int64_t>(
                        p, w.scale == -4 ? v.integer : Amount::fromRaw(v.integer).toScaled(w.scale));
                else if (v.kind == K::Bool)
                    Store<std::int64_t>(p, v.boolean ? 1 : 0);
                else
                    Store<std::int64_t>(p, v.integer);
                break;
            case SQL_DOUBLE:
                Store<double>(p, v.kind == K::Amount ? Amount::fromRaw(v.integer).toDouble() : v.real);
                break;
            case SQL_TYPE_DATE:
                // Date kinds keep their value in real: whole days from the program's day 0 plus a
                // fraction of a day.
                Store<ISC_DATE>(p, ToIscDate(v.real));
                break;
            case SQL_TYPE_TIME:
                Store<ISC_TIME>(p, ToIscTime(v.real));
                break;
            case SQL_TIMESTAMP:
                Store<ISC_TIMESTAMP>(p, ToIscTimestamp(v.real));
                break;
            default:
                fb::Misuse("internal: unexpected parameter type");
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Statement

namespace {

// The shared Database::Impl pointers are compared, so the transaction must have been made on the
// same Database's state.
void CheckPair(const Database& db, const Transaction& tr) {
    if (!db.impl() || !tr.impl()) fb::Misuse("a statement needs a database and a transaction");
    if (tr.impl()->db != db.impl()) fb::Misuse("the transaction belongs to another database");
}

}  // namespace

// Registration comes before setSql: if translation or prepare throws, impl_ is destroyed with the
// object and ~Impl unregisters it.
Statement::Statement(Database& db, Transaction& tr, std::string_view sql) : impl_(std::make_unique<Impl>()) {
    CheckPair(db, tr);
    impl_->db = db.impl();
    impl_->tr = tr.impl();
    impl_->registerWith();
    if (!sql.empty()) setSql(sql);
}

Statement::Statement(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// An idle entry is taken out of the map, so no two Statements ever share one. Without one, a fresh
// Impl is prepared through assignSql; setSql is not used because it clears reusable.
Statement Statement::Reused(Database& db, Transaction& tr, std::string_view sql) {
    CheckPair(db, tr);
    if (sql.empty()) fb::Misuse("a reused statement needs its SQL text");
    auto& idle = db.impl()->idleStatements;
    std::unique_ptr<Impl> impl;
    // idleStatements is keyed by std::string with the default hash, so the view is copied for the
    // look-up.
    if (auto it = idle.find(std::string(sql)); it != idle.end()) {
        impl = std::move(it->second);
        idle.erase(it);
    }
    // An Impl taken from the map keeps its handle, metadata and translated names and needs no
    // prepare.
    const bool prepared = impl != nullptr;
    if (!prepared) impl = std::make_unique<Impl>();
    impl->db = db.impl();
    impl->tr = tr.impl();
    impl->registerWith();
    impl->reusable = true;
    Statement st(std::move(impl));
    if (!prepared) st.impl_->assignSql(sql);
    return st;
}

Statement::~Statement() { release(); }

// Only statements from Reused go back to the attachment; an ordinary one is freed by impl_'s
// destructor, which runs ~Impl.
void Statement::release() noexcept {
    if (!impl_ || !impl_->reusable || !impl_->db) return;
    // The local owner keeps the attachment's state alive until recycle has returned.
    std::shared_ptr<Database::Impl> db = impl_->db;
    db->recycle(std::move(impl_));
}

Statement::Statement(Statement&&) noexcept = default;

// The current Impl is recycled or freed before the other's is taken, so assigning over a Reused
// statement still returns its prepared state.
Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        release();
        impl_ = std::move(other.impl_);
    }
    return *this;
}

void Statement::setSql(std::string_view sql) {
    // Another text makes this an ordinary statement: what is kept for reuse is keyed by its text.
    impl_->reusable = false;
    impl_->assignSql(sql);
}

const std::string& Statement::sql() const { return impl_->sql; }

void Statement::prepare() { impl_->ensurePrepared(); }

// Upper-cased, one per name, in order of first appearance.
std::vector<std::string> Statement::parameterNames() const { return impl_->uniqueNames; }

// Compares upper-cased names and returns false instead of throwing for an unknown name.
bool Statement::hasParameter(std::string_view name) const {
    std::string key = Upper(name);
    return std::find(impl_->uniqueNames.begin(), impl_->uniqueNames.end(), key) != impl_->uniqueNames.end();
}

namespace {

// The parameter slot of a name, emptied and given its new kind.
ParamValue& freshValue(Statement::Impl& impl, std::string_view name, ParamValue::Kind kind) {
    // valueIndex throws for an unknown name before the slot is touched; resetting drops fields
    // left by an earlier kind, such as text from a previous setString.
    auto& v = impl.values[impl.valueIndex(name)];
    v = ParamValue{};
    v.kind = kind;
    return v;
}

}  // namespace

void Statement::setString(std::string_view name, std::string_view utf8) {
    // The text is converted when set, so an unmappable character fails here, not at execute.
    freshValue(*impl_, name, ParamValue::Kind::Text).text = ToCp932(utf8);
}

void Statement::setInt(std::string_view name, std::int32_t value) { setInt64(name, value); }

void Statement::setInt64(std::string_view name, std::int64_t value) {
    freshValue(*impl_, name, ParamValue::Kind::Integer).integer = value;
}

void Statement::setDouble(std::string_view name, double value) {
    freshValue(*impl_, name, ParamValue::Kind::Double).real = value;
}

void Statement::setAmount(std::string_view name, Amount value) {
    freshValue(*impl_, name, ParamValue::Kind::Amount).integer = value.raw();
}

void Statement::setDate(std::string_view name, Date value) {
    freshValue(*impl_, name, ParamValue::Kind::Date).real = value;
}

void Statement::setBool(std::string_view name, bool value) {
    freshValue(*impl_, name, ParamValue::Kind::Bool).boolean = value;
}

// A default ParamValue is Kind::Null.
void Statement::setNull(std::string_view name) { impl_->values[impl_->valueIndex(name)] = ParamValue{}; }

void Statement::clearParameters() { std::fill(impl_->values.begin(), impl_->values.end(), ParamValue{}); }

// A select is opened as a cursor for fetch. Other statements run once; for EXECUTE PROCEDURE the
// output message is filled directly, and rowValid makes its fields readable without a fetch.
void Statement::execute() {
    Impl& s = *impl_;
    s.ensurePrepared();
    if (s.type == isc_info_sql_stmt_select || s.type == isc_info_sql_stmt_select_for_upd) {
        open();
        return;
    }
    s.closeCursor();
    ITransaction* tra = s.requireTransaction();
    s.buildInput();
    bool procedure = s.type == isc_info_sql_stmt_exec_procedure;
    fb::CallOn(s.db->name, [&](ThrowStatusWrapper* st) {
        s.handle->execute(st, tra, s.inMeta, s.inBuffer.data(), procedure ? s.outMeta : nullptr,
                          procedure ? s.outBuffer.data() : nullptr);
        // The count of records the engine reports for this execution, read while its status object
        // is still open.
        s.affected = s.handle->getAffectedRecords(st);
    });
    s.rowValid = procedure && !s.outNames.empty();
}

void Statement::open() {
    Impl& s = *impl_;
    // The stop request is checked before any engine work, so a stopped run never opens a new
    // cursor.
    ThrowIfStopRequested(s.db->stop);
    s.ensurePrepared();
    // A procedure runs through execute and its row becomes pending: the first fetch delivers it
    // and the second returns false, as with a one-row cursor.
    if (s.type == isc_info_sql_stmt_exec_procedure) {
        execute();
        s.pendingProcedureRow = s.rowValid;
        s.rowValid = false;
        return;
    }
    if (s.type != isc_info_sql_stmt_select && s.type != isc_info_sql_stmt_select_for_upd)
        fb::Misuse("open() needs a select or EXECUTE PROCEDURE: " + s.sql.substr(0, 60));
    // A cursor left open is closed first, so opening again with new parameters restarts the rows.
    s.closeCursor();
    ITransaction* tra = s.requireTransaction();
    s.buildInput();
    // Flags 0 opens a forward-only cursor; rows come one by one through fetchNext into outBuffer.
    s.cursor = fb::CallOn(s.db->name, [&](ThrowStatusWrapper* st) {
        return s.handle->openCursor(st, tra, s.inMeta, s.inBuffer.data(), s.outMeta, 0);
    });
}

bool Statement::fetch() {
    Impl& s = *impl_;
    // Between two rows is a safe point: a stopped run ends here instead of reading on.
    ThrowIfStopRequested(s.db->stop);
    // The pending procedure row is handed out once; no engine call is made for it.
    if (s.pendingProcedureRow) {
        s.pendingProcedureRow = false;
        s.rowValid = true;
        return true;
    }
    if (!s.cursor) {
        s.rowValid = false;
        return false;
    }
    int rc = fb::CallOn(s.db->name,
                        [&](ThrowStatusWrapper* st) { return s.cursor->fetchNext(st, s.outBuffer.data()); });
    if (rc == IStatus::RESULT_OK) {
        s.rowValid = true;
        return true;
    }
    // Any result other than RESULT_OK ends the rows: the cursor is closed, isOpen turns false and
    // later fetches return false without calling the engine.
    s.closeCursor();
    return false;
}

void Statement::close() { impl_->closeCursor(); }

bool Statement::isOpen() const { return impl_->cursor != nullptr || impl_->pendingProcedureRow; }

std::uint64_t Statement::rowsAffected() const { return impl_->affected; }

// Metadata calls may prepare the statement, so they need an active transaction when it is not
// prepared yet.
unsigned Statement::fieldCount() const {
    impl_->ensurePrepared();
    return static_cast<unsigned>(impl_->outNames.size());
}

std::string Statement::fieldName(unsigned index) const {
    impl_->ensurePrepared();
    if (index >= impl_->outNames.size()) fb::Misuse("field index out of range: " + std::to_string(index));
    return impl_->outNames[index];
}

std::optional<unsigned> Statement::findField(std::string_view name) const {
    impl_->ensurePrepared();
    return impl_->findOutput(name);
}

unsigned Statement::fieldIndex(std::string_view name) const {
    auto index = findField(name);
    if (!index) fb::Misuse("unknown field \"" + std::string(name) + "\" in: " + impl_->sql.substr(0, 80));
    return *index;
}

Field Statement::field(std::string_view name) const { return Field(this, fieldIndex(name)); }

// fieldCount also prepares, so the range check holds before a first execute.
Field Statement::field(unsigned index) const {
    if (index >= fieldCount()) fb::Misuse("field index out of range: " + std::to_string(index));
    return Field(this, index);
}

// ---------------------------------------------------------------------------------------------
// Field

namespace {

// A field of the current row, read in place.
struct RawField {
    // References and a pointer into the statement's Impl: valid while the statement lives, and its
    // data changes when the next fetch or execute refills outBuffer.
    const Column& column;
    const unsigned char* data;
    bool null;
    const std::string& name;
    const Statement::Impl* statement;
};

// Throws unless a row is current. A nonzero null indicator means NULL.
RawField Raw(const Statement::Impl& s, unsigned index) {
    if (!s.rowValid) fb::Misuse("no current row: " + s.sql.substr(0, 60));
    const Column& column = s.outColumns[index];
    return RawField{column, s.outBuffer.data() + column.offset,
                    Load<short>(s.outBuffer.data() + column.nullOffset) != 0, s.outNames[index], &s};
}

[[noreturn]] void CannotRead(const RawField& f, const char* as) {
    fb::Misuse("field " + f.name + " (SQL type " + std::to_string(f.column.type) + ") cannot be read as " +
               as);
}

// The blob is opened in the statement's transaction and read through a 32768-byte buffer; whatever
// each getSegment returns is appended until RESULT_NO_DATA, so a longer segment arrives in pieces.
std::string ReadBlob(const RawField& f) {
    const Statement::Impl& s = *f.statement;
    IAttachment* att = s.db->requireAttachment();
    ITransaction* tra = s.requireTransaction();
    ISC_QUAD id = Load<ISC_QUAD>(f.data);
    std::string bytes;
    fb::CallOn(s.db->name, [&](ThrowStatusWrapper* st) {
        IBlob* blob = att->openBlob(st, tra, &id, 0, nullptr);
        try {
            char buffer[32768];
            while (true) {
                unsigned got = 0;
                int rc = blob->getSegment(st, sizeof buffer, buffer, &got);
                if (rc == IStatus::RESULT_NO_DATA) break;
                bytes.append(buffer, got);
            }
            blob->close(st);
        } catch (...) {
            blob->release();
            throw;
        }
    });
    return bytes;
}

// The bytes of a text column. CHAR comes padded to its byte capacity (characters times the
// character set's longest character); the padding carries no meaning in SQL and is dropped.
std::string TextBytes(const RawField& f) {
    // VARCHAR holds a 2-byte length before its bytes.
    if (f.column.type == SQL_VARYING) {
        auto len = Load<std::uint16_t>(f.data);
        return std::string(reinterpret_cast<const char*>(f.data) + 2, len);
    }
    // CHAR fills its whole byte capacity. Trailing spaces are dropped except for OCTETS, where a
    // 0x20 byte is data.
    std::string bytes(reinterpret_cast<const char*>(f.data), f.column.length);
    if (f.column.charset != kCharsetOctets) {
        while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
    }
    return bytes;
}

// OCTETS stays binary; every other charset is decoded from CP932 to UTF-8.
std::string DecodeText(const std::string& bytes, unsigned charset) {
    if (charset == kCharsetOctets) return bytes;
    return Cp932ToUtf8(bytes, false);
}

// Only the stored width follows the type; the scale is not applied, so 12345 in a NUMERIC(9,2)
// column stays 12345, meaning 123.45.
std::int64_t ScaledValue(const RawField& f) {
    switch (f.column.type) {
        case SQL_SHORT:
            return Load<std::int16_t>(f.data);
        case SQL_LONG:
            return Load<std::int32_t>(f.data);
        default:
            return Load<std::int64_t>(f.data);
    }
}

double ReadDouble(const RawField& f) {
    return f.column.type == SQL_FLOAT ? Load<float>(f.data) : Load<double>(f.data);
}

bool IsFloat(unsigned type) { return type == SQL_FLOAT || type == SQL_DOUBLE || type == SQL_D_FLOAT; }

// Text columns decode, numbers and dates format as above, booleans give "true" or "false", and a
// blob is decoded as text only for subtype 1, otherwise returned as raw bytes.
std::string ReadString(const RawField& f) {
    const Column& c = f.column;
    if (IsText(c.type)) return DecodeText(TextBytes(f), c.charset);
    if (IsExactNumeric(c.type)) return FormatScaled(ScaledValue(f), c.scale);
    if (IsFloat(c.type)) return FormatDouble(ReadDouble(f));
    if (c.type == SQL_TYPE_DATE) return FormatDate(FromIscDate(Load<ISC_DATE>(f.data)));
    if (c.type == SQL_TYPE_TIME) return FormatTime(FromIscTime(Load<ISC_TIME>(f.data)));
    if (c.type == SQL_TIMESTAMP) {
        auto ts = Load<ISC_TIMESTAMP>(f.data);
        return FormatDate(FromIscDate(ts.timestamp_date)) + " " + FormatTime(FromIscTime(ts.timestamp_time));
    }
    if (c.type == SQL_BOOLEAN) return *f.data ? "true" : "false";
    if (c.type == SQL_BLOB) {
        std::string bytes = ReadBlob(f);
        return c.subType == 1 ? DecodeText(bytes, c.charset) : bytes;
    }
    CannotRead(f, "text");
}

// A positive scale multiplies: 12 at scale 2 gives 1200. Text must hold a whole integer after
// trimming: " 42 " gives 42, while "4.2" and "" fail.
std::int64_t ReadInt64(const RawField& f) {
    const Column& c = f.column;
    if (IsExactNumeric(c.type)) {
        std::int64_t v = ScaledValue(f);
        if (c.scale == 0) return v;
        if (c.scale > 0) return v * Pow10(c.scale);
        return Amount::fromScaled(v, c.scale).toScaled(0);  // nearest, halves away from zero
    }
    // llround sends halves away from zero: 2.5 gives 3, -2.5 gives -3.
    if (IsFloat(c.type)) return std::llround(ReadDouble(f));
    if (c.type == SQL_BOOLEAN) return *f.data ? 1 : 0;
    if (IsText(c.type)) {
        std::string t = TrimBlanks(TextBytes(f));
        std::int64_t v = 0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        if (r.ec == std::errc() && r.ptr == t.data() + t.size() && !t.empty()) return v;
    }
    CannotRead(f, "an integer");
}

double ReadDoubleValue(const RawField& f) {
    const Column& c = f.column;
    if (IsFloat(c.type)) return ReadDouble(f);
    if (IsExactNumeric(c.type)) {
        // Dividing by an exact power of ten rounds once, so -12345 at scale -1 is exactly -1234.5.
        auto v = static_cast<double>(ScaledValue(f));
        return c.scale < 0 ? v / std::pow(10.0, -c.scale) : v * std::pow(10.0, c.scale);
    }
    if (c.type == SQL_BOOLEAN) return *f.data ? 1 : 0;
    // strtod must consume the whole trimmed text: "1.5e3" gives 1500, "1.5x" fails.
    if (IsText(c.type)) {
        std::string t = TrimBlanks(TextBytes(f));
        char* end = nullptr;
        double v = std::strtod(t.c_str(), &end);
        if (!t.empty() && end == t.c_str() + t.size()) return v;
    }
    CannotRead(f, "a number");
}

// Exact numerics keep their decimal value through fromScaled; floats go through fromDouble, and
// text through Amount::parse, whose failure ends in CannotRead.
Amount ReadAmount(const RawField& f) {
    const Column& c = f.column;
    if (IsExactNumeric(c.type)) return Amount::fromScaled(ScaledValue(f), c.scale);
    if (IsFloat(c.type)) return Amount::fromDouble(ReadDouble(f));
    if (IsText(c.type)) {
        if (auto a = Amount::parse(TrimBlanks(TextBytes(f)))) return *a;
    }
    CannotRead(f, "an amount");
}

// A TIME column gives its fraction of a day alone (day 0); a float column is taken as a count of
// days.
Date ReadDate(const RawField& f) {
    const Column& c = f.column;
    if (c.type == SQL_TYPE_DATE) return FromIscDate(Load<ISC_DATE>(f.data));
    if (c.type == SQL_TIMESTAMP) {
        auto ts = Load<ISC_TIMESTAMP>(f.data);
        return FromIscDate(ts.timestamp_date) + FromIscTime(ts.timestamp_time);
    }
    if (c.type == SQL_TYPE_TIME) return FromIscTime(Load<ISC_TIME>(f.data));
    if (IsFloat(c.type)) return ReadDouble(f);
    CannotRead(f, "a date");
}

// Exact numerics are tested on the stored integer, scale ignored: 0.00 is false, 0.01 is true.
bool ReadBool(const RawField& f) {
    if (f.column.type == SQL_BOOLEAN) return *f.data != 0;
    if (IsExactNumeric(f.column.type)) return ScaledValue(f) != 0;
    CannotRead(f, "a boolean");
}

}  // namespace

// Throws when no row is current, like every read below.
bool Field::isNull() const { return Raw(*st_->impl_, index_).null; }
std::string Field::name() const { return st_->impl_->outNames[index_]; }

std::optional<std::string> Field::optString() const {
    RawField f = Raw(*st_->impl_, index_);
    if (f.null) return std::nullopt;
    return ReadString(f);
}

std::optional<std::int64_t> Field::optInt64() const {
    RawField f = Raw(*st_->impl_, index_);
    if (f.null) return std::nullopt;
    return ReadInt64(f);
}

// Reads as 64 bits first, then refuses values outside 32 bits: 3000000000 ends in Misuse.
std::optional<std::int32_t> Field::optInt() const {
    auto v = optInt64();
    if (!v) return std::nullopt;
    if (*v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max())
        fb::Misuse("field " + name() + ": value out of the 32-bit range");
    return static_cast<std::int32_t>(*v);
}

std::optional<double> Field::optDouble() const {
    RawField f = Raw(*st_->impl_, index_);
    if (f.null) return std::nullopt;
    return ReadDoubleValue(f);
}

std::optional<Amount> Field::optAmount() const {
    RawField f = Raw(*st_->impl_, index_);
    if (f.null) return std::nullopt;
    return ReadAmount(f);
}

std::optional<Date> Field::optDate() const {
    RawField f = Raw(*st_->impl_, index_);
    if (f.null) return std::nullopt;
    return ReadDate(f);
}

std::optional<bool> Field::optBool() const {
    RawField f = Raw(*st_->impl_, index_);
    if (f.null) return std::nullopt;
    return ReadBool(f);
}

// NULL gives the empty string, 0, false, a default Amount or Date 0.0, the program's day 0.
std::string Field::asString() const { return optString().value_or(std::string()); }
std::int32_t Field::asInt() const { return optInt().value_or(0); }
std::int64_t Field::asInt64() const { return optInt64().value_or(0); }
double Field::asDouble() const { return optDouble().value_or(0.0); }
Amount Field::asAmount() const { return optAmount().value_or(Amount()); }
Date Field::asDate() const { return optDate().value_or(0.0); }
bool Field::asBool() const { return optBool().value_or(false); }

}  // namespace karuneo::db
