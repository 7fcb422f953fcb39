#pragma once

// The stand-in service's state in one SQLite file: the business settings,
// records by kind (products, customers, branches, ...), stock, users, tokens,
// uploaded documents and error reports. Not thread-safe on its own: reach it
// through SharedStore, whose lock and transaction surround every use.

#include "sqlite_db.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tandivo::standin {

namespace bj = boost::json;

struct UserRecord
{
    std::string id;
    bj::object json; // the user as the service shows it (no password)
    std::string passwordHash;
};

// When a record happened, as the document reading dates it: a cash entry's
// "date", any other record's "createdAt"; "" when it has none. Kept beside
// each record, so that a reading of a few days need not parse every record
// of its kind.
std::string momentOf(std::string_view kind, const bj::object &record);

// Stored moments from `from` up to, not including, `before` (texts compared
// as written); an empty end is open. Records without a moment are in no span
// with a start.
struct MomentSpan
{
    std::string from;
    std::string before;
};

// The records of a kind in a span, for the store's readers: bound with
// bindRecordsInSpan. A row written while the stand-in runs always has its
// moment; one put straight into the file has none until the next start, and
// is read whatever the span.
inline constexpr std::string_view kRecordsInSpan =
    "SELECT json FROM records WHERE kind = ?1 AND (moment IS NULL OR (moment >= ?2 AND moment < ?3)) "
    "ORDER BY rowid";
Statement &bindRecordsInSpan(Statement &st, std::string_view kind, const MomentSpan &span);

// A record by its kind and id.
struct RecordRef
{
    std::string kind;
    std::string id;
    auto operator<=>(const RecordRef &) const = default;
};

// The kinds of records whose changes the store notes (takeChanges): what
// the document reading reads, and the business settings (kind "settings").
inline constexpr std::string_view kNotedKinds =
    "'sales_order', 'payment', 'purchase', 'purchase_return', 'supplier_payment', 'cash_entry', "
    "'cash_book', 'product', 'customer', 'supplier'";

class StandinStore
{
public:
    explicit StandinStore(const std::string &file);

    void begin();
    void commit();
    void rollback() noexcept;

    bool isSeeded();
    void markSeeded();
    // Small facts about the store itself, by key.
    std::optional<std::string> meta(std::string_view key);
    void setMeta(std::string_view key, std::string_view value);

    bj::object settings();
    void putSettings(const bj::object &settings);

    // Records of one kind ("product", "customer", "branch", ...) in the order
    // they were first stored; each has a text "id".
    bj::array records(std::string_view kind);
    // The same one at a time, of a span of moments, for kinds that grow with the shop.
    void eachRecord(std::string_view kind, const MomentSpan &span,
                    const std::function<void(const bj::object &)> &use);
    std::optional<bj::object> record(std::string_view kind, std::string_view id);
    // Where a record stands in the order stored; none when there is no such record.
    std::optional<int64_t> rowOf(std::string_view kind, std::string_view id);
    // The records of a kind whose id is one of `ids`, or whose member at
    // `refPath` ("$.salesOrderId") is one of `refIds`, in the order stored.
    void eachRecordChosen(std::string_view kind, const std::vector<std::string> &ids, std::string_view refPath,
                          const std::vector<std::string> &refIds,
                          const std::function<void(const bj::object &)> &use);
    // The stored order of every record of the kinds, by kind and id.
    void eachRow(const std::vector<std::string_view> &kinds,
                 const std::function<void(std::string_view kind, std::string_view id, int64_t row)> &use);
    // The ledger's movements by account over the days from `fromDay` up to,
    // not including, `beforeDay` (yyyy-MM-dd; "" open): what its entries'
    // lines debited and credited, in cents, and how many lines there were.
    void eachLedgerMovement(std::string_view fromDay, std::string_view beforeDay,
                            const std::function<void(std::string_view accountId, int64_t debitCents,
                                                     int64_t creditCents, int64_t lines)> &use);
    // The records of the noted kinds written, changed or removed since the
    // last call on this connection (in this transaction or committed ones).
    std::vector<RecordRef> takeChanges();
    // Inserts, or replaces in place (the record keeps its position).
    void putRecord(std::string_view kind, const bj::object &record);
    bool removeRecord(std::string_view kind, std::string_view id);

    // Stock items carry "id", "branchId", "productId", "variantId" (text or
    // null) and "quantity"; the quantity is kept in its own column.
    void putStockItem(const bj::object &item);
    bj::array stockItems(const std::optional<std::string> &branchId);
    // The quantity of the matching item; none when there is no such item.
    std::optional<double> stockQuantity(std::string_view branchId, std::string_view productId,
                                        const std::optional<std::string> &variantId);
    // Adds `delta` to the matching item; false when there is none.
    bool adjustStock(std::string_view branchId, std::string_view productId,
                     const std::optional<std::string> &variantId, double delta);

    void putUser(const bj::object &user, const std::string &passwordHash);
    std::optional<UserRecord> userByEmail(std::string_view email);
    std::optional<UserRecord> userById(std::string_view id);
    void setPasswordHash(std::string_view userId, const std::string &passwordHash);
    // Every user as the service shows it (no password), in the order they were added.
    bj::array users();

    void addToken(const std::string &digest, std::string_view userId, int64_t now);
    std::optional<std::string> userIdForToken(const std::string &digest);

    // Stores a document unless one with that client UUID is already there;
    // false when it was.
    bool addDocument(std::string_view clientUuid, std::string_view entity, std::string_view deviceId,
                     const bj::object &payload, int64_t now);
    // The entity of the document kept under that client UUID, if any.
    std::optional<std::string> documentEntity(std::string_view clientUuid);
    // Which record a document made: kept beside it, for the answer to a repeat.
    void linkDocument(std::string_view clientUuid, std::string_view recordKind, std::string_view recordId);
    std::optional<bj::object> recordOfDocument(std::string_view clientUuid);
    // {"clientUuid","entity","deviceId","payload","receivedAt"} in arrival order.
    bj::array documents(const std::optional<std::string> &entity);

    void addErrorReport(const std::optional<std::string> &userId, std::string_view where,
                        std::string_view message, int64_t now);

private:
    // Adds (1) or takes away (-1) a journal entry's lines from the ledger's movements.
    void moveLedger(const bj::object &entry, int sign);
    std::optional<UserRecord> userWhere(std::string_view condition, std::string_view value);

    Db m_db;
};

} // namespace tandivo::standin
