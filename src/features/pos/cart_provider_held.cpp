// The held-order operations of the cart: hold, recall, discard, and reading
// the stored orders back after a restart.

#include "core/async.h"
#include "core/json_writer.h"
#include "data/local/app_database.h"
#include "features/pos/cart_provider.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <limits>
#include <utility>

namespace tandivo::pos {

namespace {

bool hasStoredLines(const json::bj::object &payload)
{
    const json::bj::value *lines = payload.if_contains("lines");
    return lines && lines->is_array() && !lines->get_array().empty();
}

} // namespace

QString CartProvider::holdCurrent(std::optional<QString> note)
{
    if (m_lines.isEmpty())
        return {};
    ++m_holdSeq;
    HeldOrder order;
    order.ref = QStringLiteral("HOLD-") + QString::number(m_holdSeq);
    order.lines = std::exchange(m_lines, {});
    order.customer = std::exchange(m_customer, std::nullopt);
    order.at = m_clock.now();
    order.note = std::move(note);
    m_held.push_back(order);
    saveHeld(order);
    notifyListeners();
    return order.ref;
}

void CartProvider::recall(const HeldOrder &wanted)
{
    const auto it =
        std::find_if(m_held.cbegin(), m_held.cend(), [&](const HeldOrder &o) { return o.ref == wanted.ref; });
    if (it == m_held.cend())
        return;
    const HeldOrder order = *it;
    if (!m_lines.isEmpty())
        holdCurrent(autoHeldNote);
    m_held.removeIf([&](const HeldOrder &o) { return o.ref == order.ref; });
    forgetHeld(order.ref);
    m_lines = order.lines;
    m_customer = order.customer;
    notifyListeners();
}

void CartProvider::discardHeld(const HeldOrder &order)
{
    if (m_held.removeIf([&](const HeldOrder &o) { return o.ref == order.ref; }) == 0)
        return;
    forgetHeld(order.ref);
    notifyListeners();
}

void CartProvider::saveHeld(const HeldOrder &order)
{
    startDetached(writeHeldRow(order.ref, json::toJsonText(order.toJson()), order.at));
}

void CartProvider::forgetHeld(const QString &ref)
{
    startDetached(deleteHeldRow(ref));
}

QCoro::Task<> CartProvider::writeHeldRow(QString ref, QString payload, QDateTime at)
{
    QPointer<CartProvider> self(this);
    QString failure;
    try {
        co_await m_db.upsertHeldOrder(
            db::HeldOrdersCompanion::insert(ref, std::move(payload), std::move(at)));
        co_return;
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    qWarning().noquote() << "could not save held order " + ref + QStringLiteral(": ") + failure;
    // Queued: a write refused before it reached the worker fails inside
    // holdCurrent, and the till should hear of it after the hold, not before.
    if (self)
        QMetaObject::invokeMethod(
            self, [self, ref, failure] { Q_EMIT self->heldOrderSaveFailed(ref, failure); },
            Qt::QueuedConnection);
}

QCoro::Task<> CartProvider::deleteHeldRow(QString ref)
{
    try {
        co_await m_db.deleteHeldOrder(ref);
    } catch (const std::exception &e) {
        // The order comes back at the next start; the in-memory list stays the truth for this run.
        qWarning().noquote() << "could not remove held order " + ref + QStringLiteral(": ") +
                                    QString::fromUtf8(e.what());
    }
}

QCoro::Task<> CartProvider::restoreHeld(QList<Product> products, QList<Customer> customers)
{
    // Before the first pull nothing could be rebuilt; reading now would only
    // skip every stored order, so wait for a call with products.
    if (m_restored || products.isEmpty())
        co_return;
    m_restored = true; // set before reading: a failed read is not tried again this run
    QPointer<CartProvider> self(this);
    QList<db::HeldOrder> rows;
    try {
        rows = co_await m_db.heldOrdersByTime();
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("could not read held orders: ") + QString::fromUtf8(e.what());
        co_return;
    }
    if (!self)
        co_return;

    QHash<QString, const Product *> productsById;
    for (const Product &p : std::as_const(products)) {
        if (!productsById.contains(p.id))
            productsById.insert(p.id, &p);
    }
    QHash<QString, const Customer *> customersById;
    for (const Customer &c : std::as_const(customers)) {
        if (!customersById.contains(c.id))
            customersById.insert(c.id, &c);
    }

    for (const db::HeldOrder &row : std::as_const(rows)) {
        // Every stored reference counts, restored or not, so that a new hold
        // never replaces a stored row.
        // (A number at the very top would leave no next one: such a row is
        // simply never reached by counting.)
        if (const std::optional<qint64> n = holdNumberOf(row.ref);
            n && *n > m_holdSeq && *n < std::numeric_limits<qint64>::max())
            m_holdSeq = *n;
        try {
            const json::bj::value payload = json::parse(row.payloadJson);
            const json::bj::object &o = json::asObject(payload, "held order");
            std::optional<HeldOrder> order =
                HeldOrder::fromJson(row.ref, row.at, o, productsById, customersById);
            if (order)
                m_held.push_back(std::move(*order));
            else if (!hasStoredLines(o))
                forgetHeld(row.ref); // nothing in it to keep
            // An order none of whose products is loaded stays stored: the
            // products may come back with the next pull.
        } catch (const std::exception &e) {
            qWarning().noquote() << "could not read held order " + row.ref + QStringLiteral(": ") +
                                        QString::fromUtf8(e.what());
        }
    }
    if (!m_held.isEmpty())
        notifyListeners();
}

} // namespace tandivo::pos
