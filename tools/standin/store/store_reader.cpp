#include "store_reader.h"

#include "core/json.h"
#include "core/json_writer.h"

#include <boost/json/array.hpp>

namespace tandivo::standin {

StoreReader::StoreReader(const std::string &file) : m_db(file, Db::Access::readOnly)
{
    // The snapshot is taken by the first read of the transaction: take it now,
    // so that every list of the answer comes from the moment it was asked for.
    m_db.exec("BEGIN");
    m_db.prepare("SELECT 1 FROM meta LIMIT 1").step();
}

Statement &StoreReader::keep(std::unique_ptr<Statement> statement)
{
    m_statements.push_back(std::move(statement));
    return *m_statements.back();
}

Statement &StoreReader::records(std::string_view kind, bool newestFirst)
{
    Statement &st =
        keep(m_db.prepareHeld(newestFirst ? "SELECT json FROM records WHERE kind = ?1 ORDER BY rowid DESC"
                                          : "SELECT json FROM records WHERE kind = ?1 ORDER BY rowid"));
    st.bind(1, kind);
    return st;
}

Statement &StoreReader::recordsByMoment(std::string_view kind, const MomentSpan &span)
{
    // Every row has its moment once the store opened (StandinStore dates them),
    // so the index gives the order without a sort.
    Statement &st = keep(m_db.prepareHeld("SELECT moment, json FROM records WHERE kind = ?1 AND "
                                          "moment >= ?2 AND moment < ?3 ORDER BY moment DESC"));
    bindRecordsInSpan(st, kind, span);
    return st;
}

std::optional<boost::json::object> StoreReader::record(std::string_view kind, std::string_view id)
{
    Statement &st = m_db.cached("SELECT json FROM records WHERE kind = ?1 AND id = ?2");
    st.bind(1, kind).bind(2, id);
    if (!st.step())
        return std::nullopt;
    const std::string text = st.text(0);
    st.reset();
    return tandivo::json::asObject(tandivo::json::parse(std::string_view(text)), "stored record");
}

void StoreReader::eachRecord(std::string_view kind,
                             const std::function<void(const boost::json::object &)> &use)
{
    auto st = m_db.prepare("SELECT json FROM records WHERE kind = ?1 ORDER BY rowid");
    st.bind(1, kind);
    while (st.step())
        use(tandivo::json::asObject(tandivo::json::parse(st.textView(0)), "stored record"));
}

void StoreReader::eachRecord(std::string_view kind, const MomentSpan &span,
                             const std::function<void(const boost::json::object &)> &use)
{
    auto st = m_db.prepare(kRecordsInSpan);
    bindRecordsInSpan(st, kind, span);
    while (st.step())
        use(tandivo::json::asObject(tandivo::json::parse(st.textView(0)), "stored record"));
}

boost::json::object StoreReader::settings()
{
    auto st = m_db.prepare("SELECT json FROM settings WHERE id = 1");
    if (!st.step())
        return {};
    return tandivo::json::asObject(tandivo::json::parse(st.textView(0)), "stored settings");
}

Statement &StoreReader::stockQuantities(const std::optional<std::string> &branchId)
{
    Statement &st = keep(m_db.prepareHeld("SELECT product_id, branch_id, quantity FROM stock_items "
                                          "WHERE ?1 IS NULL OR branch_id = ?1 ORDER BY rowid"));
    st.bindOrNull(1, branchId);
    return st;
}

Statement &StoreReader::stockedProducts(const std::optional<std::string> &branchId)
{
    Statement &st = keep(m_db.prepareHeld(
        "SELECT id, json FROM records WHERE kind = 'product' AND id IN "
        "(SELECT product_id FROM stock_items WHERE ?1 IS NULL OR branch_id = ?1) ORDER BY rowid"));
    st.bindOrNull(1, branchId);
    return st;
}

Statement &StoreReader::stockItems(const std::optional<std::string> &branchId,
                                   const std::vector<std::string> &productIds)
{
    Statement &st = keep(m_db.prepareHeld(
        "SELECT json, quantity FROM stock_items WHERE (?1 IS NULL OR branch_id = ?1) "
        "AND (?2 IS NULL OR product_id IN (SELECT value FROM json_each(?2))) ORDER BY rowid"));
    st.bindOrNull(1, branchId);
    std::optional<std::string> ids;
    if (!productIds.empty()) {
        boost::json::array list;
        for (const std::string &id : productIds)
            list.emplace_back(id);
        ids = tandivo::json::writeJson(boost::json::value(std::move(list)));
    }
    st.bindOrNull(2, ids);
    return st;
}

} // namespace tandivo::standin
