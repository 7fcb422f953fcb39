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

namespace {

bool sameRefund(const RefundDraft &a, const RefundDraft &b)
{
    return a.branchId == b.branchId && a.customerId == b.customerId && a.refundOfId == b.refundOfId &&
           a.lines == b.lines;
}

} // namespace

QString RefundAttempt::uuidFor(const RefundDraft &draft)
{
    if (!m_draft || !sameRefund(*m_draft, draft)) {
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
