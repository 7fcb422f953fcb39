#pragma once

// A read of the store on a connection of its own, for long answers written
// as they are read: it sees the store as it was when it opened (one snapshot
// of the write-ahead log), and neither waits for nor holds the lock that the
// writers take, however slowly the client reads.

#include "sqlite_db.h"
#include "standin_store.h"

#include <boost/json/object.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tandivo::standin {

class StoreReader
{
public:
    explicit StoreReader(const std::string &file);
    StoreReader(const StoreReader &) = delete;
    StoreReader &operator=(const StoreReader &) = delete;

    // Rows of one column, the record's JSON text: the records of a kind in
    // the order they were first stored, or the newest first.
    Statement &records(std::string_view kind, bool newestFirst = false);
    // Rows of the moment and the JSON text of the records of a kind in a span
    // of moments, the latest first.
    Statement &recordsByMoment(std::string_view kind, const MomentSpan &span);
    // One record, parsed; none when there is no such record.
    std::optional<boost::json::object> record(std::string_view kind, std::string_view id);
    // The records of a kind one at a time, parsed, in the order first stored.
    void eachRecord(std::string_view kind, const std::function<void(const boost::json::object &)> &use);
    void eachRecord(std::string_view kind, const MomentSpan &span,
                    const std::function<void(const boost::json::object &)> &use);
    // The business settings.
    boost::json::object settings();
    // Rows of the stock items' product id, branch id and quantity, of one
    // branch when given, in the order stored.
    Statement &stockQuantities(const std::optional<std::string> &branchId);
    // Rows of the id and the JSON text of each product with a stock item (of
    // one branch when given), in the order stored.
    Statement &stockedProducts(const std::optional<std::string> &branchId);
    // Rows of the stock item's JSON text and its quantity, of one branch when
    // given, of those products only when any are named.
    Statement &stockItems(const std::optional<std::string> &branchId,
                          const std::vector<std::string> &productIds = {});

private:
    Statement &keep(std::unique_ptr<Statement> statement);

    Db m_db;
    std::vector<std::unique_ptr<Statement>> m_statements; // end before m_db
};

} // namespace tandivo::standin
