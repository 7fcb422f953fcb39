#pragma once

// A thin owner of one SQLite connection and its prepared statements. Not
// thread-safe: the store's lock serialises every use.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tandivo::standin {

class DbError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class Statement
{
public:
    Statement(sqlite3 *db, std::string_view sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Parameters are numbered from 1; binding returns the statement for chaining.
    Statement &bind(int index, std::string_view text);
    Statement &bindOrNull(int index, const std::optional<std::string> &text);
    Statement &bind(int index, int64_t value);
    Statement &bind(int index, double value);

    // Advances to the next row; false when there is none (the statement is done).
    bool step();
    // Runs a statement that returns no rows.
    void run();
    // Ready to be bound and stepped again.
    void reset();

    std::string text(int column) const;
    // The text without a copy, valid until the next step.
    std::string_view textView(int column) const;
    int64_t integer(int column) const;
    double real(int column) const;

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

class Db
{
public:
    enum class Access { readWrite, readOnly };

    explicit Db(const std::string &path, Access access = Access::readWrite);
    ~Db();
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;

    void exec(std::string_view sql);
    Statement prepare(std::string_view sql) { return Statement(m_db, sql); }
    // For a statement stepped over many calls; it must end before the Db.
    std::unique_ptr<Statement> prepareHeld(std::string_view sql)
    {
        return std::make_unique<Statement>(m_db, sql);
    }
    // A statement kept for reuse, reset: for those run once per row of a
    // large store (preparing one costs more than running it). Not for two
    // uses at a time.
    Statement &cached(std::string_view sql);
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;

private:
    sqlite3 *m_db = nullptr;
    std::map<std::string, std::unique_ptr<Statement>, std::less<>> m_cached;
};

} // namespace tandivo::standin
