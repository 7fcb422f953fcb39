// Orders of restaurant service: sending to the kitchen, handing the order to
// the service, and loading a waiting order back into the cart.

#include "features/pos/restaurant/restaurant_till.h"

#include "core/async.h"
#include "features/pos/cart/cart_provider.h"
#include "features/pos/checkout/checkout_gate.h"
#include "features/pos/checkout/sale_document.h"
#include "features/pos/restaurant/waiting_orders_sheet.h"
#include "features/pos/till_state.h"
#include "services/catalog/catalog_provider.h"
#include "services/restaurant/restaurant_service.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "services/settings/settings_provider.h"
#include "shared/snack_bar.h"
#include "shared/ui/guarded.h"

namespace tandivo::pos {

namespace {

// Quantities at or below this are rounding left-overs, not items.
constexpr double kitchenEpsilon = 0.0001;

// Put before the table name on hand-over and taken off again on loading, so both must use the same
// text. It is left untranslated, so orders read back alike in any language.
const QString tablePrefix = QStringLiteral("Table ");

// Two lines without a variant match; a line with one and a line without do not.
bool sameVariantOfLine(const std::optional<ProductVariant> &a, const std::optional<ProductVariant> &b)
{
    return a && b ? a->id == b->id : !a && !b;
}

} // namespace

// Makes two requests in order: a ticket with what the kitchen lacks, then a hold with the whole
// cart. The cart is let go only after the second succeeds. If the hold fails, the next press sends
// just the hold, unless items were added meanwhile.
QCoro::Task<> RestaurantTill::sendToKitchen()
{
    if (m_cart.isEmpty() || m_sending || !m_till || m_gate.running())
        co_return;
    const QList<CartLineRef> lines = m_cart.lines();
    const bool dineIn = m_state.serviceType == dineInService;
    const bool namedTable = dineIn && !m_state.tableName.isEmpty();

    KitchenTicket ticket{
        m_state.serviceType, namedTable ? std::optional(m_state.tableName) : std::nullopt, {}};
    // A copy, made the new record only once the kitchen has taken the ticket, so a failed ticket
    // leaves its items unsent.
    QHash<QString, double> sentAfter = m_sent;
    for (const CartLineRef &line : lines) {
        const QString key = kitchenKey(*line);
        // With 5 in the cart and 3 sent, the ticket gets 2 and the record becomes 5. Lowered to 2
        // in the cart, the difference is -1: nothing is sent and the record stays at 3.
        const double unsent = line->quantity - m_sent.value(key, 0);
        if (unsent > kitchenEpsilon) {
            ticket.items.append({line->product.id, line->displayName(), unsent});
            sentAfter[key] = line->quantity;
        }
    }

    const std::optional<Customer> &customer = m_cart.customer();
    // Built before the first await, so ticket and order describe the same cart. The table goes
    // along for dine-in only, so a table id still in the state does not end up on a take-away
    // order.
    TableOrder order{m_scope.session().branchId(),
                     customer ? std::optional(customer->id) : std::nullopt,
                     m_state.serviceType,
                     dineIn ? m_state.tableId : std::nullopt,
                     namedTable ? std::optional(tablePrefix + m_state.tableName) : std::nullopt,
                     {}};
    for (const CartLineRef &line : lines) {
        // The hold carries full quantities, unlike the ticket, because it stands for the whole
        // order.
        order.lines.append({line->product.id, line->variant ? std::optional(line->variant->id) : std::nullopt,
                            line->displayName(), line->quantity, line->unitPrice, effectiveDiscountPct(*line),
                            line->taxRate});
    }

    QPointer<RestaurantTill> self(this);
    RestaurantService service(m_scope.api());
    // Turns away further presses until both requests have ended; each path below on which the till
    // still exists switches it off again.
    setSending(true);
    const bool toKitchen = !ticket.items.isEmpty();
    int stations = 1;
    // With nothing unsent the ticket is skipped and the order is only saved.
    if (toKitchen) {
        auto onFailure =
            ui::OnFailure::snackBar(tr("Could not send to kitchen: "), ui::Prefix::exceptRefusals);
        QCoro::Task<int> post = service.sendToKitchen(std::move(ticket), m_kitchenKey);
        const std::optional<int> reached =
            co_await ui::guarded(m_till, std::move(post), std::move(onFailure));
        if (!self)
            co_return;
        if (!reached) {
            setSending(false);
            co_return;
        }
        stations = *reached;
        // The kitchen has these now, whatever becomes of the hand-over.
        m_sent = sentAfter;
    }

    const QString holdPrefix = toKitchen ? tr("The kitchen has the items, but the order was not saved "
                                              "to the table (send again to save it): ")
                                         : tr("Could not send to kitchen: ");
    // After a ticket went out even a refusal gets the prefix, since the cashier has to learn that
    // the kitchen already has the items.
    auto onHoldFailure =
        ui::OnFailure::snackBar(holdPrefix, toKitchen ? ui::Prefix::always : ui::Prefix::exceptRefusals);
    QCoro::Task<> hold = service.hold(std::move(order));
    const bool held = co_await ui::guarded(m_till, std::move(hold), std::move(onHoldFailure));
    if (!self)
        co_return;
    setSending(false);
    if (!held)
        co_return; // the cart, the table and what the kitchen had stay

    // Both requests went through, so the till is freed for the next order. The detached read
    // brings the order just saved onto the board.
    m_cart.clear();
    m_sent.clear();
    startDetached(refreshWaiting());
    m_state.tableId.reset();
    m_state.tableName.clear();
    m_state.openOrderId.reset();
    Q_EMIT stateChanged();
    QString text = tr("Order saved to table");
    // A count of 0 or 1 gives the plain text; 3 gives "Sent to kitchen (3 stations)".
    if (toKitchen)
        text = stations < 2 ? tr("Sent to kitchen") : tr("Sent to kitchen (%1 stations)").arg(stations);
    SnackBar::show(m_till, text);
}

// Rebuilds the cart line by line from the catalogue, records all of it as sent, and takes over the
// order's id, service type and table. Lines whose product is unknown are left out and named in the
// message. A running checkout owns the cart, so nothing happens then.
void RestaurantTill::loadWaitingOrder(const WaitingOrder &order)
{
    if (m_gate.running())
        return;
    m_cart.clear();
    QHash<QString, double> loaded; // per line key, the order's quantities added up
    QStringList missing;
    for (const WaitingOrderLine &element : order.lines) {
        // Copied: adding to the cart may change nothing in the catalogue, but
        // a pointer into it holds only until it next changes.
        const Product *found = m_catalog.codeIndex().byId(element.productId);
        if (!found) {
            missing << (element.description.isEmpty() ? element.productId : element.description);
            continue;
        }
        const Product product = *found;
        std::optional<ProductVariant> variant;
        if (element.variantId) {
            for (const ProductVariant &v : product.variants) {
                if (v.id == *element.variantId) {
                    variant = v;
                    break;
                }
            }
        }
        m_cart.addProduct(product, variant);
        CartLineRef line;
        // The new line is found again by product and variant, so that its quantity can be set.
        for (const CartLineRef &l : m_cart.lines()) {
            if (l->product.id == product.id && sameVariantOfLine(l->variant, variant))
                line = l;
        }
        if (!line)
            continue;
        const QString key = kitchenKey(*line);
        // Order lines with the same key share one cart line, so their quantities are added up: 2
        // and then 3 set it to 5. A quantity of 0 or less counts as 1.
        loaded[key] += element.quantity > 0 ? element.quantity : 1;
        m_cart.setQuantity(line, loaded.value(key));
    }

    // A later sendToKitchen then sends additions only: a line loaded with 2 and raised to 3 puts 1
    // on the ticket.
    m_sent.clear();
    for (const CartLineRef &line : m_cart.lines())
        m_sent[kitchenKey(*line)] += line->quantity;
    m_state.openOrderId = order.id;
    if (order.serviceType)
        m_state.serviceType = *order.serviceType;
    if (order.tableId) {
        m_state.tableId = order.tableId;
        QString name = order.pickupName.value_or(QString());
        // "Table 7" becomes "7", so the next hand-over writes "Table 7" again and not "Table Table
        // 7". A name without the prefix is kept as it is.
        if (name.startsWith(tablePrefix))
            name.remove(0, tablePrefix.size());
        m_state.tableName = name;
    }
    Q_EMIT stateChanged();

    QString text = tr("Loaded order");
    if (order.number)
        text += QLatin1Char(' ') + *order.number;
    if (order.pickupName)
        text += QStringLiteral(" · ") + *order.pickupName;
    text += tr(" — take payment to complete");
    if (!missing.isEmpty())
        text += missingText(missing);
    // A message that names missing products stays for 8 seconds, as there is more to read and the
    // bill lacks them.
    SnackBar::show(m_till, text, SnackBar::defaultBackground,
                   missing.isEmpty() ? SnackBar::standardDuration : std::chrono::milliseconds(8000));
}

QString RestaurantTill::missingText(const QStringList &names) const
{
    return tr(". Not in this till's catalogue, so not in the bill: %1").arg(names.join(QStringLiteral(", ")));
}

QCoro::Task<> RestaurantTill::showWaitingOrders()
{
    if (!m_till || m_gate.running())
        co_return;
    QPointer<RestaurantTill> self(this);
    // A refresh may replace m_waiting while the sheet is open. The chosen index refers to this
    // copy, so it still picks the order the cashier saw.
    const QList<WaitingOrder> shown = m_waiting;
    QCoro::Task<std::optional<qsizetype>> asked =
        chooseWaitingOrder(m_till, shown, m_scope.settings().settings().currency);
    const std::optional<qsizetype> chosen = co_await std::move(asked);
    if (!self || !chosen || *chosen < 0 || *chosen >= shown.size())
        co_return;
    // A checkout may have started while the sheet was open; loadWaitingOrder checks the gate
    // again.
    loadWaitingOrder(shown.at(*chosen));
}

} // namespace tandivo::pos
