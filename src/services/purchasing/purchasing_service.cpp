#include "services/purchasing/purchasing_service.h"

#include "core/json.h"
#include "data/remote/api_client.h"
#include "services/sync/document_kinds.h"
#include "services/sync/submit_or_queue.h"

#include <stdexcept>

namespace tandivo::purchasing {

QCoro::Task<Submitted> PurchasingService::receive(boost::json::object body, QString clientUuid)
{
    QCoro::Task<SubmitOutcome> sending =
        submitOrQueue(m_engine, documents::purchaseReceive, std::move(body), std::move(clientUuid));
    const SubmitOutcome out = co_await std::move(sending);
    co_return out.how;
}

boost::json::object PurchasingService::supplierBody(const QString &name, const QString &phone)
{
    boost::json::object o;
    o["name"] = json::toJsonString(name.trimmed());
    if (const QString p = phone.trimmed(); !p.isEmpty())
        o["phone"] = json::toJsonString(p);
    return o;
}

QCoro::Task<Supplier> PurchasingService::addSupplier(QString name, QString phone)
{
    QCoro::Task<std::optional<boost::json::value>> posting =
        m_api.post(QStringLiteral("/suppliers"), supplierBody(name, phone));
    const std::optional<boost::json::value> answer = co_await std::move(posting);
    if (!answer || !answer->is_object())
        throw json::FormatError("the new supplier came back without its record");
    co_return Supplier::fromJson(answer->get_object());
}

} // namespace tandivo::purchasing
