// "Suggest what is low" on the purchase order sheet: the service's
// low-stock suggestions for the delivery branch replace the sheet's lines,
// after asking when lines were typed; costs follow the sheet's currency.

#include "features/purchasing/orders/purchase_order_sheet.h"

#include "core/money.h"
#include "services/purchasing/purchase_order_service.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/guarded.h"
#include "shared/ui/user_message.h"

#include <QLineEdit>
#include <QPointer>

namespace tandivo::purchasing {

void PurchaseOrderSheet::replaceLines(const QList<SuggestedLine> &lines)
{
    while (!m_rows.isEmpty()) {
        delete m_rows.last().widget;
        m_rows.removeLast();
    }
    for (const SuggestedLine &s : lines) {
        Row &r = appendRow();
        r.productValue = *s.product;
        r.supplierValue = s.supplier;
        r.qty->setText(s.quantityText);
        r.cost->setText(s.costText);
        bindProduct(r);
        bindSupplier(r);
    }
    appendRow();
    refresh();
}

QCoro::Task<> PurchaseOrderSheet::suggest()
{
    if (m_busy)
        co_return;
    QPointer<PurchaseOrderSheet> self(this);
    const std::optional<QString> branch = m_branchId ? m_branchId : m_scope.session().branchId();
    if (!branch) {
        setNotice(tr("Choose where the goods are going first."));
        co_return;
    }
    const bool typed = std::any_of(m_rows.begin(), m_rows.end(), [](const Row &r) { return r.productValue.has_value(); });
    if (typed) {
        QCoro::Task<bool> asking = ui::confirm(
            this, {.title = tr("Replace these lines?"),
                   .message = tr("The suggestion replaces every line on this sheet, including the ones you typed."),
                   .confirmLabel = tr("Replace lines")});
        const bool replace = co_await std::move(asking);
        if (!self || !replace || m_busy)
            co_return;
    }
    setBusy(true);
    PurchaseOrderService orders(m_scope.api(), m_scope.syncEngine());
    auto onFailure = ui::OnFailure::handle([this](const ui::Failure &f) {
        setBusy(false);
        setNotice(f.message);
    });
    std::optional<QList<OrderSuggestion>> read =
        co_await ui::guarded(this, orders.suggestions(*branch), std::move(onFailure));
    if (!read)
        co_return;
    setBusy(false);
    const QList<OrderSuggestion> answer = std::move(*read);
    if (answer.isEmpty()) {
        setNotice(tr("Nothing is below its minimum here. Set a minimum on a product and it will appear."));
        co_return;
    }
    // One walk over the catalogue for the products asked for.
    QHash<QString, const Product *> wanted;
    for (const OrderSuggestion &s : answer)
        wanted.insert(s.productId, nullptr);
    for (const Product &p : m_products)
        if (auto it = wanted.find(p.id); it != wanted.end() && !*it)
            *it = &p;
    for (const Product &p : m_added)
        if (auto it = wanted.find(p.id); it != wanted.end() && !*it)
            *it = &p;
    SuggestedLines made = linesFromSuggestions(
        answer, [&wanted](const QString &id) { return wanted.value(id, nullptr); }, m_last, m_suppliers);
    // The service proposes costs in the business currency; a foreign sheet
    // takes them at its rate, and without a rate leaves them to be typed.
    if (const OrderTerms t = terms(); t.isForeign())
        for (SuggestedLine &l : made.lines)
            l.costText = t.rate > 0 && !l.costText.isEmpty()
                             ? QString::number(roundCents(fieldNumber(l.costText) / t.rate), 'f', 2)
                             : QString();
    replaceLines(made.lines);
    setNotice(suggestionNotice(made.countFirst));
}

} // namespace tandivo::purchasing
