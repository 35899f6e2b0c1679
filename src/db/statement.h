// Prepared SQL statements with named parameters.
//
// The SQL text is UTF-8; ":NAME" parameters (letters, digits, '_', '$'; case-insensitive) become
// positional parameters, and a name may occur more than once. Text values travel in CP932, the
// connection character set. Parameter values stay set between executions, so a statement is
// prepared once and executed many times with new values; a parameter never set is NULL.
//
// Reading: open() then fetch() row by row (a select, a select from a stored procedure, or
// EXECUTE PROCEDURE with one output row); execute() runs any statement and, for EXECUTE
// PROCEDURE, makes its output row current. Fields are read by name (case-insensitive) or index.
// The plain readers give the neutral value (0, "", date 0) for NULL; the opt... readers give
// std::nullopt. CHAR values come without their padding blanks. Text readers convert numbers
// ("-1234.5", shortest exact decimal), dates ("2024-01-05") and timestamps
// ("2024-01-05 06:07:08"); a reader that cannot convert throws EDatabaseError with code 0.
//
// PSQL bodies (procedures, triggers, EXECUTE BLOCK) use ":variable" themselves: run them with
// ExecuteScript, which leaves the text as it is.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/amount.h"
#include "core/date.h"

namespace karuneo::db {

class Database;
class Transaction;
class Statement;

// The result of translating named parameters: positional SQL text and the name of each "?".
struct TranslatedSql {
    std::string text;
    std::vector<std::string> names;  // upper-cased, one per "?", in order (repeats included)
};
// Replaces each ":NAME" outside string literals, quoted identifiers and comments with "?".
// "?" already in the text is refused, as is ":" without a name.
TranslatedSql TranslateNamedParameters(std::string_view sql);

// A field of the current row.
class Field {
public:
    bool isNull() const;
    std::string name() const;
    std::string asString() const;
    std::int32_t asInt() const;
    std::int64_t asInt64() const;
    double asDouble() const;
    Amount asAmount() const;
    Date asDate() const;
    bool asBool() const;

    std::optional<std::string> optString() const;
    std::optional<std::int32_t> optInt() const;
    std::optional<std::int64_t> optInt64() const;
    std::optional<double> optDouble() const;
    std::optional<Amount> optAmount() const;
    std::optional<Date> optDate() const;
    std::optional<bool> optBool() const;

private:
    friend class Statement;
    Field(const Statement* st, unsigned index) : st_(st), index_(index) {}
    const Statement* st_;
    unsigned index_;
};

class Statement {
public:
    // Binds the statement; it is prepared at once when the transaction is active, otherwise on
    // first use. `sql` may be empty and set later with setSql.
    Statement(Database& db, Transaction& tr, std::string_view sql = {});
    // As the constructor, for a text run again and again on one connection: takes the statement
    // prepared for exactly this text that an earlier Reused statement left on the connection,
    // when there is one, and otherwise prepares it. When the returned object goes away, its
    // prepared statement stays with the connection for the next Reused of the text (cursor
    // closed, parameters NULL); one statement in use is never handed out twice, and the kept ones
    // are freed before the connection detaches. setSql turns it into an ordinary statement.
    // Kept statements hold the tables they read in use, so DDL on those tables fails while the
    // connection lives: scripts run with ExecuteScript free them first.
    static Statement Reused(Database& db, Transaction& tr, std::string_view sql);
    ~Statement();
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Replaces the SQL text; parameter values are cleared.
    void setSql(std::string_view sql);
    const std::string& sql() const;
    // Prepares now (the transaction must be active).
    void prepare();

    // Parameter names (upper-cased, each once, in order of first occurrence).
    std::vector<std::string> parameterNames() const;
    bool hasParameter(std::string_view name) const;

    // Setters throw EDatabaseError (code 0) for an unknown name. The value is converted to the
    // parameter's type: text to a text parameter in CP932, to a text blob, or parsed by the
    // server for other types; Amount exactly to a scaled integer; Date to DATE (day only) or
    // TIMESTAMP; bool to BOOLEAN or 0/1.
    void setString(std::string_view name, std::string_view utf8);
    void setInt(std::string_view name, std::int32_t value);
    void setInt64(std::string_view name, std::int64_t value);
    void setDouble(std::string_view name, double value);
    void setAmount(std::string_view name, Amount value);
    void setDate(std::string_view name, Date value);
    void setBool(std::string_view name, bool value);
    void setNull(std::string_view name);
    void clearParameters();  // every parameter back to NULL

    // Runs the statement. For EXECUTE PROCEDURE the output row becomes the current row.
    void execute();
    // Opens the cursor of a select (or runs EXECUTE PROCEDURE, whose row fetch() then returns).
    void open();
    // Moves to the next row; false at the end (the cursor is then closed).
    bool fetch();
    void close();
    bool isOpen() const;
    // Rows changed by the last execute() of INSERT, UPDATE or DELETE.
    std::uint64_t rowsAffected() const;

    // Output columns (available after prepare).
    unsigned fieldCount() const;
    std::string fieldName(unsigned index) const;
    // Index of a column by name or alias (case-insensitive); nullopt when absent. Names are
    // indexed once per prepare, so a look-up by name costs one hash look-up.
    std::optional<unsigned> findField(std::string_view name) const;
    // Index of a column by name or alias, for reading many rows by index; EDatabaseError (code 0)
    // for an unknown name.
    unsigned fieldIndex(std::string_view name) const;
    // The column of the current row; EDatabaseError (code 0) for an unknown name.
    Field field(std::string_view name) const;
    Field field(unsigned index) const;
    Field operator[](std::string_view name) const { return field(name); }

    struct Impl;

private:
    friend class Field;
    explicit Statement(std::unique_ptr<Impl> impl);
    void release() noexcept;  // a reused statement's prepared state back to its connection
    std::unique_ptr<Impl> impl_;
};

}  // namespace karuneo::db
