#pragma once

// The sales taxes of the business: the list, a tax to save, and the requests.
//
//     TaxesService taxes(scope.api());
//     QList<Tax> all = co_await taxes.list();
//     if (const std::optional<TaxEntry> e = taxEntry(name, rateText, isDefault))
//         co_await taxes.save(tax ? std::optional(tax->id) : std::nullopt, *e);

#include "data/models/business_records.h"

#include <QCoro/QCoroTask>

#include <boost/json/object.hpp>

#include <QList>
#include <QString>

#include <optional>

namespace tandivo {

class ApiClient;

// A tax as a save sends it: the name trimmed and not empty, the rate a
// percentage of zero or more.
struct TaxEntry
{
    QString name;
    double rate = 0;
    bool isDefault = false;

    boost::json::object toJson() const; // {"name", "rate", "isDefault"}
    bool operator==(const TaxEntry &) const = default;
};

// The entry of what the tax dialog holds; none for a blank name, or a rate
// that is blank, no number or below zero.
std::optional<TaxEntry> taxEntry(const QString &name, const QString &rateText, bool isDefault);

// A percentage as the taxes list shows it: without fraction when whole
// ("15"), else the shortest decimal ("12.5").
QString taxRateText(double rate);

class TaxesService
{
public:
    explicit TaxesService(ApiClient &api) : m_api(&api) {}

    // GET "/taxes", each object read by Tax::fromJson, in the order sent.
    QCoro::Task<QList<Tax>> list();
    // POST "/taxes" without an id; PUT "/taxes/<id>" with one.
    QCoro::Task<> save(std::optional<QString> id, TaxEntry entry);
    // DELETE "/taxes/<id>".
    QCoro::Task<> remove(QString id);

private:
    ApiClient *m_api;
};

} // namespace tandivo
