#include "services/sales/refund_service.h"

#include "core/uuid.h"
#include "data/remote/api_client.h"

namespace tandivo {

RefundService::RefundService(ApiClient &api) : m_api(api) {}

QCoro::Task<> RefundService::record(RefundDraft draft, QString clientUuid)
{
    try {
        co_await m_api.post(QStringLiteral("/sales-orders"), draft.toJson(clientUuid));
    } catch (const json::FormatError &) {
        // Taken with an answer that is no JSON: recorded all the same.
    }
}

QString RefundAttempt::uuidFor(const RefundDraft &draft)
{
    if (!m_draft || *m_draft != draft) {
        m_draft = draft;
        m_uuid = uuidV4();
    }
    return m_uuid;
}

void RefundAttempt::recorded()
{
    m_draft.reset();
    m_uuid.clear();
}

} // namespace tandivo
