/*
 * Keeps the service's state in one SQLite database, mostly as JSON text beside the few columns
 * that queries need. The constructor brings the file's tables up to date and sets up triggers that
 * note changed records until takeChanges collects them. SharedStore wraps calls in begin, commit
 * and rollback, which matters because some writes here take several statements. Journal entries
 * have a second form, daily sums per account in ledger_movements, which putRecord and removeRecord
 * adjust along with the entry. Lists are read in rowid order, so the way a row is rewritten
 * decides whether it keeps its place.
 */
#include "standin_store.h"

#include "json_members.h"

#include "core/json.h"
#include "core/json_writer.h"

#include <cmath>
#include <map>

namespace tandivo::standin {

namespace {

// The ledger's entries, whose movements the store keeps by day.
constexpr std::string_view kJournalKind = "journal_entry";

// Runs at each start, and IF NOT EXISTS leaves existing tables as they are, so a column added here
// would not reach an existing file; it needs a step of its own in the constructor, as "moment"
// has. records has no integer key, and its implicit rowid serves as the order stored.
constexpr std::string_view kSchema = R"sql(
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS settings(id INTEGER PRIMARY KEY CHECK (id = 1), json TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS records(kind TEXT NOT NULL, id TEXT NOT NULL, json TEXT NOT NULL,
  PRIMARY KEY (kind, id));
CREATE TABLE IF NOT EXISTS stock_items(id TEXT PRIMARY KEY, branch_id TEXT NOT NULL,
  product_id TEXT NOT NULL, variant_id TEXT, quantity REAL NOT NULL, json TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS stock_items_by_product ON stock_items(branch_id, product_id, variant_id);
CREATE TABLE IF NOT EXISTS users(id TEXT PRIMARY KEY, email TEXT NOT NULL UNIQUE COLLATE NOCASE,
  password_hash TEXT NOT NULL, json TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS tokens(digest TEXT PRIMARY KEY, user_id TEXT NOT NULL, created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS documents(client_uuid TEXT PRIMARY KEY, entity TEXT NOT NULL,
  device_id TEXT NOT NULL, payload TEXT NOT NULL, received_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS document_records(client_uuid TEXT PRIMARY KEY, record_kind TEXT NOT NULL,
  record_id TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS error_reports(id INTEGER PRIMARY KEY, user_id TEXT, where_text TEXT NOT NULL,
  message TEXT NOT NULL, received_at INTEGER NOT NULL);
)sql";

// Throws when the text is not a JSON object, so a damaged row stops the read instead of passing as
// an empty record.
bj::object objectOf(const std::string &text)
{
    return tandivo::json::asObject(tandivo::json::parse(std::string_view(text)), "stored record");
}

std::string textOf(const bj::object &o)
{
    return tandivo::json::writeJson(bj::value(o));
}

// The id becomes part of the row's key, so a record without a text id is refused. Inside
// SharedStore's transaction the exception undoes the earlier writes as well.
std::string idOf(const bj::object &o)
{
    const bj::value *id = o.if_contains("id");
    if (!id || !id->is_string())
        throw tandivo::json::FormatError("a record needs a text \"id\"");
    return std::string(id->get_string());
}

} // namespace

// The date a record is filed under, or empty text when it has none. The constructor's UPDATE
// states the same rule in SQL for undated rows; change both together.
std::string momentOf(std::string_view kind, const bj::object &record)
{
    return textMember(record, kind == "cash_entry" ? "date" : "createdAt").value_or("");
}

// Fills the three parameters of a span query: the kind, the start and the end. A span without an
// end gets a bound that sorts last.
Statement &bindRecordsInSpan(Statement &st, std::string_view kind, const MomentSpan &span)
{
    // "~" sorts after every date written with digits.
    return st.bind(1, kind)
        .bind(2, std::string_view(span.from))
        .bind(3, std::string_view(span.before.empty() ? "~" : span.before));
}

// The order of the steps matters: the column comes before its index, and the triggers before the
// rows are dated. Each step can run again on a file that already has it.
StandinStore::StandinStore(const std::string &file) : m_db(file)
{
    m_db.exec(kSchema);
    bool hasMoment = false;
    // SQLite has no ADD COLUMN IF NOT EXISTS, so the columns are listed first; field 1 of
    // table_info is the name. A new file takes this path too, since the schema above leaves the
    // column out.
    for (auto st = m_db.prepare("PRAGMA table_info(records)"); st.step();)
        hasMoment = hasMoment || st.text(1) == "moment";
    if (!hasMoment)
        m_db.exec("ALTER TABLE records ADD COLUMN moment TEXT");
    m_db.exec("CREATE INDEX IF NOT EXISTS records_by_moment ON records(kind, moment)");
    // What this connection changes, for the kept reading and the ledger: noted
    // before rows an older stand-in or a tool wrote are dated below, so that
    // those count as changed too.
    m_db.exec("CREATE TEMP TABLE IF NOT EXISTS changed_records(kind TEXT NOT NULL, id TEXT NOT NULL, "
              "PRIMARY KEY (kind, id))");
    // Pasted into IN (...) below, so it has to be a list of SQL literals. Changes to records of a
    // kind outside the list are not noted.
    const std::string kinds(kNotedKinds);
    // A deleted row can only be named through OLD, an inserted or updated one through NEW.
    for (const auto &[event, row] : {std::pair{"INSERT", "NEW"}, std::pair{"UPDATE", "NEW"},
                                     std::pair{"DELETE", "OLD"}}) {
        // NOT EXISTS lets one record change twice before takeChanges without breaking the primary
        // key. An OR IGNORE would be weaker here, because in SQLite the conflict rule of the
        // statement that fires a trigger overrides the one inside it.
        m_db.exec("CREATE TEMP TRIGGER IF NOT EXISTS note_" + std::string(event) + " AFTER " + event +
                  " ON records WHEN " + row + ".kind IN (" + kinds +
                  ") BEGIN INSERT INTO changed_records(kind, id) SELECT " + row + ".kind, " + row +
                  ".id WHERE NOT EXISTS (SELECT 1 FROM changed_records WHERE kind = " + row + ".kind AND id = " +
                  row + ".id); END");
    }
    // The settings are a single row, so one note of kind "settings" stands for any change to them.
    for (const char *event : {"UPDATE", "INSERT"})
        m_db.exec(std::string("CREATE TEMP TRIGGER IF NOT EXISTS note_settings_") + event + " AFTER " + event +
                  " ON settings BEGIN INSERT INTO changed_records(kind, id) SELECT 'settings', '' WHERE NOT EXISTS "
                  "(SELECT 1 FROM changed_records WHERE kind = 'settings'); END");
    // The records of a kind in the order stored, or the newest first, without
    // sorting all of them first: a long list's first rows leave at once.
    m_db.exec("CREATE INDEX IF NOT EXISTS records_in_order ON records(kind)");
    // Rows an older stand-in wrote, or a tool put straight into the file.
    m_db.exec("UPDATE records SET moment = coalesce(CASE WHEN kind = 'cash_entry' THEN json_extract(json, "
              "'$.date') "
              "ELSE json_extract(json, '$.createdAt') END, '') WHERE moment IS NULL");
    // The ledger's movements by day and account, kept with its entries (in
    // cents, so that sums are exact): its reports add up days, not entries.
    bool movementsKept = false;
    // Asked before the table is created below, since afterwards the answer would be yes in any
    // case and the first fill would never run.
    for (auto st = m_db.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'ledger_movements'");
         st.step();)
        movementsKept = true;
    m_db.exec("CREATE TABLE IF NOT EXISTS ledger_movements(day TEXT NOT NULL, account_id TEXT NOT NULL, "
              "debit INTEGER NOT NULL, credit INTEGER NOT NULL, lines INTEGER NOT NULL, PRIMARY KEY (day, account_id))");
    // Fills the sums once from the entries already stored. It rounds amounts to cents and cuts the
    // day to ten characters as moveLedger does; if the two differed, replacing an old entry would
    // take out another amount than was put in.
    if (!movementsKept)
        m_db.exec("INSERT INTO ledger_movements(day, account_id, debit, credit, lines) "
                  "SELECT substr(coalesce(r.moment, ''), 1, 10) AS d, coalesce(json_extract(l.value, '$.accountId'), '') AS a, "
                  "sum(CAST(round(coalesce(json_extract(l.value, '$.debit'), 0) * 100) AS INTEGER)), "
                  "sum(CAST(round(coalesce(json_extract(l.value, '$.credit'), 0) * 100) AS INTEGER)), count(*) "
                  "FROM records r, json_each(r.json, '$.lines') AS l WHERE r.kind = 'journal_entry' GROUP BY d, a");
}

// IMMEDIATE takes the write lock at the start, so a transaction that reads first cannot fail later
// when it tries to become a writer. SQLite does not nest BEGIN; SharedStore's mutex keeps a second
// one from starting.
void StandinStore::begin()
{
    m_db.exec("BEGIN IMMEDIATE");
}

void StandinStore::commit()
{
    m_db.exec("COMMIT");
}

// SharedStore calls this while handling an exception that it then throws on. A failing ROLLBACK is
// swallowed so that it neither hides that error nor ends the program through noexcept.
void StandinStore::rollback() noexcept
{
    try {
        m_db.exec("ROLLBACK");
    } catch (const DbError &) {
        // Nothing was open: SQLite may already have rolled back on the error.
    }
}

// Only the key's presence counts, not its value.
bool StandinStore::isSeeded()
{
    return meta("seeded").has_value();
}

void StandinStore::markSeeded()
{
    setMeta("seeded", "1");
}

std::optional<std::string> StandinStore::meta(std::string_view key)
{
    auto st = m_db.prepare("SELECT value FROM meta WHERE key = ?1");
    st.bind(1, key);
    if (!st.step())
        return std::nullopt;
    return st.text(0);
}

// Replacing the whole row is fine here: meta is looked up by key, and neither its row order nor a
// trigger depends on it.
void StandinStore::setMeta(std::string_view key, std::string_view value)
{
    m_db.prepare("INSERT OR REPLACE INTO meta(key, value) VALUES (?1, ?2)").bind(1, key).bind(2, value).run();
}

// Gives an empty object when no settings were stored yet, so callers need no separate case for a
// new file.
bj::object StandinStore::settings()
{
    auto st = m_db.prepare("SELECT json FROM settings WHERE id = 1");
    return st.step() ? objectOf(st.text(0)) : bj::object();
}

// Replaces the whole object rather than merging members. The fixed id 1, enforced by the table's
// CHECK, keeps it to one row.
void StandinStore::putSettings(const bj::object &settings)
{
    m_db.prepare("INSERT INTO settings(id, json) VALUES (1, ?1) ON CONFLICT(id) DO UPDATE SET json = "
                 "excluded.json")
        .bind(1, textOf(settings))
        .run();
}

bj::array StandinStore::records(std::string_view kind)
{
    // No sort is needed for this order: an SQLite index holds the entries of equal keys by rowid,
    // so records_in_order already yields it.
    auto st = m_db.prepare("SELECT json FROM records WHERE kind = ?1 ORDER BY rowid");
    st.bind(1, kind);
    bj::array out;
    while (st.step())
        out.push_back(objectOf(st.text(0)));
    return out;
}

// Parses one record at a time instead of building the whole list as records() does, which keeps
// memory low for long kinds.
void StandinStore::eachRecord(std::string_view kind, const MomentSpan &span,
                              const std::function<void(const bj::object &)> &use)
{
    // A statement of its own, not a cached one, so that `use` can read other records of the store
    // while this one is still being stepped.
    auto st = m_db.prepare(kRecordsInSpan);
    bindRecordsInSpan(st, kind, span);
    while (st.step())
        use(objectOf(st.text(0)));
}

std::optional<bj::object> StandinStore::record(std::string_view kind, std::string_view id)
{
    Statement &st = m_db.cached("SELECT json FROM records WHERE kind = ?1 AND id = ?2");
    st.bind(1, kind).bind(2, id);
    if (!st.step())
        return std::nullopt;
    // Copied before the reset, which ends the life of the row's data.
    const std::string text = st.text(0);
    st.reset(); // a kept statement holds no read open
    return objectOf(text);
}

// The rowid is the record's place in the order stored; putRecord leaves it unchanged when it
// rewrites a record.
std::optional<int64_t> StandinStore::rowOf(std::string_view kind, std::string_view id)
{
    Statement &st = m_db.cached("SELECT rowid FROM records WHERE kind = ?1 AND id = ?2");
    st.bind(1, kind).bind(2, id);
    if (!st.step())
        return std::nullopt;
    const int64_t row = st.integer(0);
    st.reset();
    return row;
}

namespace {

// Wraps the texts as {"l": [...]}, which the queries unpack with json_each at '$.l'. One bound
// parameter then carries a list of any length, clear of SQLite's limit on parameters.
std::string jsonList(const std::vector<std::string> &texts)
{
    bj::array list;
    for (const std::string &t : texts)
        list.emplace_back(t);
    return textOf(bj::object{{"l", std::move(list)}});
}

} // namespace

// Picks records by their own id or by the value found at the JSON path refPath. Empty lists choose
// nothing rather than everything, and an id without a record is passed over.
void StandinStore::eachRecordChosen(std::string_view kind, const std::vector<std::string> &ids,
                                    std::string_view refPath, const std::vector<std::string> &refIds,
                                    const std::function<void(const bj::object &)> &use)
{
    // Keyed by rowid, so a record matched both ways is kept once: rows 7 and 3 from the first
    // query and 7 and 5 from the second are used as 3, 5, 7. The texts are gathered before the
    // first call of `use`, when both queries are finished.
    std::map<int64_t, std::string> rows; // by the order stored
    if (!ids.empty()) {
        auto st = m_db.prepare("SELECT rowid, json FROM records WHERE kind = ?1 AND id IN "
                               "(SELECT value FROM json_each(?2, '$.l'))");
        st.bind(1, kind).bind(2, jsonList(ids));
        while (st.step())
            rows.emplace(st.integer(0), st.text(1));
    }
    if (!refIds.empty() && !refPath.empty()) {
        auto st = m_db.prepare("SELECT rowid, json FROM records WHERE kind = ?1 AND json_extract(json, ?3) IN "
                               "(SELECT value FROM json_each(?2, '$.l'))");
        st.bind(1, kind).bind(2, jsonList(refIds)).bind(3, refPath);
        while (st.step())
            rows.emplace(st.integer(0), st.text(1));
    }
    for (const auto &[row, text] : rows)
        use(objectOf(text));
}

// Walks the keys without reading or parsing the JSON. The id is a view of the current row, so a
// callback that keeps it needs its own copy.
void StandinStore::eachRow(const std::vector<std::string_view> &kinds,
                           const std::function<void(std::string_view, std::string_view, int64_t)> &use)
{
    for (const std::string_view kind : kinds) {
        auto st = m_db.prepare("SELECT id, rowid FROM records WHERE kind = ?1");
        st.bind(1, kind);
        while (st.step())
            use(kind, st.textView(0), st.integer(1));
    }
}

// Gives each account's debit, credit and line count over the days from fromDay up to, but not
// including, beforeDay. From the first of one month to the first of the next therefore covers
// exactly one month. Amounts are in cents.
void StandinStore::eachLedgerMovement(std::string_view fromDay, std::string_view beforeDay,
                                      const std::function<void(std::string_view, int64_t, int64_t, int64_t)> &use)
{
    Statement &st = m_db.cached("SELECT account_id, sum(debit), sum(credit), sum(lines) FROM ledger_movements "
                                "WHERE day >= ?1 AND day < ?2 GROUP BY account_id");
    // "~" sorts after every day written with digits.
    st.bind(1, fromDay).bind(2, beforeDay.empty() ? std::string_view("~") : beforeDay);
    while (st.step())
        use(st.textView(0), st.integer(1), st.integer(2), st.integer(3));
}

// Hands over the noted changes and forgets them. A deleted record is listed like a changed one, so
// the caller finds out by looking it up. The notes live in a temp table that takes part in the
// transaction: a rollback drops its new notes and brings back those taken within it.
std::vector<RecordRef> StandinStore::takeChanges()
{
    std::vector<RecordRef> out;
    Statement &st = m_db.cached("SELECT kind, id FROM changed_records");
    while (st.step())
        out.push_back({st.text(0), st.text(1)});
    // Skipped when there is nothing to clear, which saves a write on transactions that only read.
    if (!out.empty())
        m_db.cached("DELETE FROM changed_records").run();
    return out;
}

// Adds an entry's lines to the daily sums with sign 1 and takes them out with -1. Replacing a
// debit of 19.99 by 25 on the same day and account adds -1999 and then 2500, leaving 2500, and the
// line count ends at 1. A row whose entries are all gone stays, with zeros.
void StandinStore::moveLedger(const bj::object &entry, int sign)
{
    const std::string day = momentOf(kJournalKind, entry).substr(0, 10);
    const bj::value *lines = entry.if_contains("lines");
    for (const bj::value &v : lines && lines->is_array() ? lines->get_array() : bj::array()) {
        const bj::object *l = v.if_object();
        if (!l)
            continue;
        // Rounds rather than cuts: 19.99 * 100 is slightly below 1999 as a double, and a plain
        // cast would give 1998. A missing or non-numeric amount counts as 0.
        const auto cents = [l](std::string_view key) {
            const bj::value *x = l->if_contains(key);
            return x && x->is_number() ? std::llround(x->to_number<double>() * 100) : 0LL;
        };
        m_db.cached("INSERT INTO ledger_movements(day, account_id, debit, credit, lines) VALUES (?1, ?2, ?3, ?4, ?5) "
                    "ON CONFLICT(day, account_id) DO UPDATE SET debit = debit + excluded.debit, "
                    "credit = credit + excluded.credit, lines = lines + excluded.lines")
            .bind(1, day)
            .bind(2, textMember(*l, "accountId").value_or(""))
            .bind(3, int64_t(sign * cents("debit")))
            .bind(4, int64_t(sign * cents("credit")))
            .bind(5, int64_t(sign))
            .run();
    }
}

// Stores a new record or replaces the one with the same kind and id. For a journal entry the sums
// and the row are written by separate statements, so a transaction has to hold them together.
void StandinStore::putRecord(std::string_view kind, const bj::object &record)
{
    if (kind == kJournalKind) {
        // The old entry must be read before the row is overwritten, or its amounts would stay in
        // the sums. The `this->` is needed because the parameter hides the method of the same
        // name.
        if (const std::optional<bj::object> was = this->record(kind, idOf(record)))
            moveLedger(*was, -1);
        moveLedger(record, 1);
    }
    // An upsert updates the row in place and so keeps its rowid. INSERT OR REPLACE would give it a
    // new one and move an edited record to the end of its list.
    m_db.cached("INSERT INTO records(kind, id, json, moment) VALUES (?1, ?2, ?3, ?4) "
                "ON CONFLICT(kind, id) DO UPDATE SET json = excluded.json, moment = excluded.moment")
        .bind(1, kind)
        .bind(2, idOf(record))
        .bind(3, textOf(record))
        .bind(4, momentOf(kind, record))
        .run();
}

bool StandinStore::removeRecord(std::string_view kind, std::string_view id)
{
    // Taken out of the sums first, while the entry can still be read.
    if (kind == kJournalKind)
        if (const std::optional<bj::object> was = record(kind, id))
            moveLedger(*was, -1);
    m_db.prepare("DELETE FROM records WHERE kind = ?1 AND id = ?2").bind(1, kind).bind(2, id).run();
    // changes() tells of the last statement, so it has to follow the DELETE directly. SQLite
    // leaves rows written by triggers out of the count, so the change note does not disturb the
    // answer.
    return m_db.changes() > 0;
}

// Writes the quantity twice, in its column and within the JSON. Afterwards adjustStock moves only
// the column, which makes the column the one to read.
void StandinStore::putStockItem(const bj::object &item)
{
    const std::optional<std::string> branch = textMember(item, "branchId");
    const std::optional<std::string> product = textMember(item, "productId");
    const bj::value *quantity = item.if_contains("quantity");
    if (!branch || !product || !quantity || !quantity->is_number())
        throw tandivo::json::FormatError("a stock item needs \"branchId\", \"productId\" and \"quantity\"");
    m_db.cached(
            "INSERT INTO stock_items(id, branch_id, product_id, variant_id, quantity, json) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(id) DO UPDATE SET branch_id = excluded.branch_id, "
            "product_id = excluded.product_id, variant_id = excluded.variant_id, "
            "quantity = excluded.quantity, json = excluded.json")
        .bind(1, idOf(item))
        .bind(2, *branch)
        .bind(3, *product)
        .bindOrNull(4, textMember(item, "variantId"))
        .bind(5, quantity->to_number<double>())
        .bind(6, textOf(item))
        .run();
}

// Without a branch the parameter is null and the first half of the condition lets every row
// through.
bj::array StandinStore::stockItems(const std::optional<std::string> &branchId)
{
    auto st = m_db.prepare("SELECT json, quantity FROM stock_items WHERE ?1 IS NULL OR branch_id = ?1 "
                           "ORDER BY rowid");
    st.bindOrNull(1, branchId);
    bj::array out;
    while (st.step()) {
        bj::object item = objectOf(st.text(0));
        // The column replaces the figure in the JSON, which still holds what putStockItem last
        // wrote: stored as 10 and then adjusted by -3, the item is returned with 7.
        item["quantity"] = st.real(1);
        out.push_back(std::move(item));
    }
    return out;
}

// None means that there is no stock row for these goods at the branch, which is different from a
// quantity of 0.
std::optional<double> StandinStore::stockQuantity(std::string_view branchId, std::string_view productId,
                                                  const std::optional<std::string> &variantId)
{
    // IS also matches null with null, where = would not, so goods without a variant find their
    // row.
    Statement &st = m_db.cached("SELECT quantity FROM stock_items "
                                "WHERE branch_id = ?1 AND product_id = ?2 AND variant_id IS ?3");
    st.bind(1, branchId).bind(2, productId).bindOrNull(3, variantId);
    if (!st.step())
        return std::nullopt;
    const double quantity = st.real(0);
    st.reset();
    return quantity;
}

// Adds delta, negative for goods going out, and sets no lower bound, so the quantity can fall
// below zero. It creates no row: false means that nothing matched and nothing was changed. The
// addition happens in SQL, so no earlier reading is needed.
bool StandinStore::adjustStock(std::string_view branchId, std::string_view productId,
                               const std::optional<std::string> &variantId, double delta)
{
    m_db.cached("UPDATE stock_items SET quantity = quantity + ?4 "
                "WHERE branch_id = ?1 AND product_id = ?2 AND variant_id IS ?3")
        .bind(1, branchId)
        .bind(2, productId)
        .bindOrNull(3, variantId)
        .bind(4, delta)
        .run();
    return m_db.changes() > 0;
}

// Overwrites the password hash along with the rest, so an update has to pass the current one. The
// upsert covers only the id: an email that belongs to another user breaks the UNIQUE rule and the
// statement fails.
void StandinStore::putUser(const bj::object &user, const std::string &passwordHash)
{
    const std::optional<std::string> email = textMember(user, "email");
    if (!email)
        throw tandivo::json::FormatError("a user needs an \"email\"");
    m_db.prepare("INSERT INTO users(id, email, password_hash, json) VALUES (?1, ?2, ?3, ?4) "
                 "ON CONFLICT(id) DO UPDATE SET email = excluded.email, "
                 "password_hash = excluded.password_hash, json = excluded.json")
        .bind(1, idOf(user))
        .bind(2, *email)
        .bind(3, passwordHash)
        .bind(4, textOf(user))
        .run();
}

// A parameter cannot stand for a column name, so `condition` is pasted into the SQL; pass only
// fixed names, as the two callers below do. The value itself is bound.
std::optional<UserRecord> StandinStore::userWhere(std::string_view condition, std::string_view value)
{
    auto st =
        m_db.prepare("SELECT id, json, password_hash FROM users WHERE " + std::string(condition) + " = ?1");
    st.bind(1, value);
    if (!st.step())
        return std::nullopt;
    return UserRecord{st.text(0), objectOf(st.text(1)), st.text(2)};
}

// The column's NOCASE collation applies to this comparison, so ASCII letters match in either case.
std::optional<UserRecord> StandinStore::userByEmail(std::string_view email)
{
    return userWhere("email", email);
}

std::optional<UserRecord> StandinStore::userById(std::string_view id)
{
    return userWhere("id", id);
}

// Changes only the column; an unknown id matches no row and passes without an error.
void StandinStore::setPasswordHash(std::string_view userId, const std::string &passwordHash)
{
    m_db.prepare("UPDATE users SET password_hash = ?2 WHERE id = ?1")
        .bind(1, userId)
        .bind(2, passwordHash)
        .run();
}

bj::array StandinStore::users()
{
    bj::array out;
    auto st = m_db.prepare("SELECT json FROM users ORDER BY rowid");
    while (st.step())
        out.push_back(objectOf(st.text(0)));
    return out;
}

// A plain INSERT: a digest that is already stored breaks the primary key instead of passing to
// another user.
void StandinStore::addToken(const std::string &digest, std::string_view userId, int64_t now)
{
    m_db.prepare("INSERT INTO tokens(digest, user_id, created_at) VALUES (?1, ?2, ?3)")
        .bind(1, digest)
        .bind(2, userId)
        .bind(3, now)
        .run();
}

std::optional<std::string> StandinStore::userIdForToken(const std::string &digest)
{
    auto st = m_db.prepare("SELECT user_id FROM tokens WHERE digest = ?1");
    st.bind(1, digest);
    if (!st.step())
        return std::nullopt;
    return st.text(0);
}

// Returns true only for the first upload of a client UUID. A repeat hits DO NOTHING, changes no
// row and returns false, and the payload stored first stays as it was.
bool StandinStore::addDocument(std::string_view clientUuid, std::string_view entity,
                               std::string_view deviceId, const bj::object &payload, int64_t now)
{
    m_db.prepare("INSERT INTO documents(client_uuid, entity, device_id, payload, received_at) "
                 "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT(client_uuid) DO NOTHING")
        .bind(1, clientUuid)
        .bind(2, entity)
        .bind(3, deviceId)
        .bind(4, textOf(payload))
        .bind(5, now)
        .run();
    return m_db.changes() > 0;
}

std::optional<std::string> StandinStore::documentEntity(std::string_view clientUuid)
{
    auto st = m_db.prepare("SELECT entity FROM documents WHERE client_uuid = ?1");
    st.bind(1, clientUuid);
    if (!st.step())
        return std::nullopt;
    return st.text(0);
}

// Remembers which record a document led to; linking the same UUID again points it to the new
// record.
void StandinStore::linkDocument(std::string_view clientUuid, std::string_view recordKind,
                                std::string_view recordId)
{
    m_db.prepare("INSERT OR REPLACE INTO document_records(client_uuid, record_kind, record_id) "
                 "VALUES (?1, ?2, ?3)")
        .bind(1, clientUuid)
        .bind(2, recordKind)
        .bind(3, recordId)
        .run();
}

// Follows the link to the record as it stands now, including later changes. None when the document
// was not linked or its record has been removed.
std::optional<bj::object> StandinStore::recordOfDocument(std::string_view clientUuid)
{
    auto st = m_db.prepare("SELECT r.json FROM document_records d JOIN records r "
                           "ON r.kind = d.record_kind AND r.id = d.record_id WHERE d.client_uuid = ?1");
    st.bind(1, clientUuid);
    if (!st.step())
        return std::nullopt;
    return objectOf(st.text(0));
}

// In the order received, or only those of one entity; a null entity means no filter, as with the
// branch in stockItems.
bj::array StandinStore::documents(const std::optional<std::string> &entity)
{
    auto st = m_db.prepare("SELECT client_uuid, entity, device_id, payload, received_at FROM documents "
                           "WHERE ?1 IS NULL OR entity = ?1 ORDER BY rowid");
    st.bindOrNull(1, entity);
    bj::array out;
    while (st.step()) {
        out.push_back(bj::object{{"clientUuid", st.text(0)},
                                 {"entity", st.text(1)},
                                 {"deviceId", st.text(2)},
                                 {"payload", objectOf(st.text(3))},
                                 {"receivedAt", st.integer(4)}});
    }
    return out;
}

// The user may be none, stored as null. SQLite assigns the id, so equal reports are kept as
// separate rows.
void StandinStore::addErrorReport(const std::optional<std::string> &userId, std::string_view where,
                                  std::string_view message, int64_t now)
{
    m_db.prepare(
            "INSERT INTO error_reports(user_id, where_text, message, received_at) VALUES (?1, ?2, ?3, ?4)")
        .bindOrNull(1, userId)
        .bind(2, where)
        .bind(3, message)
        .bind(4, now)
        .run();
}

} // namespace tandivo::standin
