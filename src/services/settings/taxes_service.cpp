/*
 * Turns the tax dialog's text into a TaxEntry, writes a rate as text for the list, and sends the
 * requests that list, save and delete taxes. Input is checked in taxEntry() alone:
 * TaxesService::save() sends the entry it is given as it stands, so entries built any other way
 * must already keep those rules.
 */
#include "services/settings/taxes_service.h"

#include "data/remote/api_client.h"
#include "data/remote/api_path.h"
#include "data/remote/record_list.h"

#include "core/json.h"
#include "core/json_convert.h"
#include "core/json_writer.h"

namespace tandivo {

namespace bj = boost::json;

bj::object TaxEntry::toJson() const
{
    return bj::object{{"name", name.toStdString()}, {"rate", rate}, {"isDefault", isDefault}};
}

std::optional<TaxEntry> taxEntry(const QString &name, const QString &rateText, bool isDefault)
{
    const QString tidy = name.trimmed();
    const std::optional<double> rate = json::parseDecimal(rateText.trimmed().toStdString());
    // Zero passes, so a tax of 0 percent can be saved.
    if (tidy.isEmpty() || !rate || *rate < 0)
        return std::nullopt;
    // Adding 0 turns a typed "-0" into 0.
    return TaxEntry{tidy, *rate + 0.0, isDefault};
}

QString taxRateText(double rate)
{
    // The formatted text may end in ".0", which is cut off: "15.0" becomes "15", while "12.5" has
    // another ending and stays.
    std::string r = json::formatDouble(rate + 0.0);
    if (r.size() > 2 && r.compare(r.size() - 2, 2, ".0") == 0)
        r.resize(r.size() - 2);
    return QString::fromStdString(r);
}

QCoro::Task<QList<Tax>> TaxesService::list()
{
    const std::optional<bj::value> answer = co_await m_api->get(QStringLiteral("/taxes"));
    // No answer at all fails too: the taxes are never an empty body.
    co_return recordList<Tax>(answer.value_or(nullptr), "the taxes", BadRow::fail);
}

QCoro::Task<> TaxesService::save(std::optional<QString> id, TaxEntry entry)
{
    if (id) {
        const QString path = apiPath(u"/taxes/%1", {*id});
        co_await m_api->put(path, entry.toJson());
    } else {
        co_await m_api->post(QStringLiteral("/taxes"), entry.toJson());
    }
}

QCoro::Task<> TaxesService::remove(QString id)
{
    const QString path = apiPath(u"/taxes/%1", {id});
    co_await m_api->del(path);
}

} // namespace tandivo
