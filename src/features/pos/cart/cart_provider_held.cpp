// The held-order operations of the cart: hold, recall, discard, and reading
// the stored orders back after a restart.

#include "core/async.h"
#include "core/json_convert.h"
#include "core/json_writer.h"
#include "core/outcome.h"
#include "features/pos/cart/cart_provider.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace tandivo::pos {

namespace {

bool hasStoredLines(const json::bj::object &payload)
{
    const json::bj::value *lines = payload.if_contains("lines");
    return lines && lines->is_array() && !lines->get_array().empty();
}

// Raises the numbering to a stored reference's number, so that the next hold
// never takes it. (A number at the very top would leave no next one: such a
// reference is simply never reached by counting.)
void countStoredRef(qint64 &holdSeq, const QString &ref)
{
    if (const std::optional<qint64> n = holdNumberOf(ref);
        n && *n > holdSeq && *n < std::numeric_limits<qint64>::max())
        holdSeq = *n;
}

void warnUnreadable(const QString &ref, const std::exception &e)
{
    qWarning().noquote() << QStringLiteral("could not read held order ") + ref + QStringLiteral(": ") +
                                QString::fromUtf8(e.what());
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

void CartProvider::recall(HeldOrder order)
{
    const auto it =
        std::find_if(m_held.cbegin(), m_held.cend(), [&](const HeldOrder &o) { return o.ref == order.ref; });
    if (it == m_held.cend())
        return;
    order = *it; // as held, whatever copy was given
    if (!m_lines.isEmpty())
        holdCurrent(autoHeldNote);
    m_held.removeIf([&](const HeldOrder &o) { return o.ref == order.ref; });
    forgetHeld(order.ref, order.at);
    m_lines = order.lines;
    m_customer = order.customer;
    notifyListeners();
}

void CartProvider::discardHeld(HeldOrder order)
{
    const auto it =
        std::find_if(m_held.cbegin(), m_held.cend(), [&](const HeldOrder &o) { return o.ref == order.ref; });
    if (it == m_held.cend())
        return;
    const QDateTime at = it->at;
    m_held.erase(it);
    forgetHeld(order.ref, at);
    notifyListeners();
}

void CartProvider::saveHeld(const HeldOrder &order)
{
    startDetached(writeHeldRow(order.ref, json::toJsonText(order.toJson()), order.at));
}

void CartProvider::forgetHeld(const QString &ref, const QDateTime &at)
{
    if (!m_restoreDone)
        m_goneBeforeRestore.insert({ref, at.toSecsSinceEpoch()});
    startDetached(deleteHeldRow(ref, at));
}

QCoro::Task<> CartProvider::writeHeldRow(QString ref, QString payload, QDateTime at)
{
    QPointer<CartProvider> self(this);
    QString failure;
    try {
        // A taken number is renumbered once: the second try is above every stored reference.
        for (int attempt = 0; attempt < 2; ++attempt) {
            db::HeldOrdersCompanion row = db::HeldOrdersCompanion::insert(ref, payload, at);
            if (co_await m_store.insert(std::move(row)))
                co_return;
            if (!self)
                co_return;
            const std::optional<QString> next = co_await renumberHeld(ref);
            if (!next)
                co_return; // recalled or discarded meanwhile: nothing to keep
            ref = *next;
        }
        failure = QStringLiteral("the reference is taken");
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    qWarning().noquote() << QStringLiteral("could not save held order ") + ref + QStringLiteral(": ") +
                                failure;
    // Queued: a write refused before it reached the worker fails inside
    // holdCurrent, and the till should hear of it after the hold, not before.
    if (self)
        QMetaObject::invokeMethod(
            self, [self, ref, failure] { Q_EMIT self->heldOrderSaveFailed(ref, failure); },
            Qt::QueuedConnection);
}

QCoro::Task<std::optional<QString>> CartProvider::renumberHeld(QString ref)
{
    QPointer<CartProvider> self(this);
    const QStringList stored = co_await m_store.refs();
    if (!self)
        co_return std::nullopt;
    for (const QString &r : stored)
        countStoredRef(m_holdSeq, r);
    const auto it =
        std::find_if(m_held.begin(), m_held.end(), [&](const HeldOrder &o) { return o.ref == ref; });
    if (it == m_held.end())
        co_return std::nullopt;
    ++m_holdSeq;
    it->ref = QStringLiteral("HOLD-") + QString::number(m_holdSeq);
    const QString renamed = it->ref;
    notifyListeners();
    co_return renamed;
}

QCoro::Task<> CartProvider::deleteHeldRow(QString ref, QDateTime at)
{
    try {
        co_await m_store.remove(ref, at);
    } catch (const std::exception &e) {
        // The order comes back at the next start; the in-memory list stays the truth for this run.
        qWarning().noquote() << QStringLiteral("could not remove held order ") + ref + QStringLiteral(": ") +
                                    QString::fromUtf8(e.what());
    }
}

QCoro::Task<> CartProvider::restoreHeld(QList<Product> products, QList<Customer> customers)
{
    auto byId = std::make_shared<QHash<QString, const Product *>>();
    auto kept = std::make_shared<QList<Product>>(std::move(products));
    for (const Product &p : std::as_const(*kept)) {
        if (!byId->contains(p.id))
            byId->insert(p.id, &p);
    }
    HeldOrder::ProductLookup productOf = [byId, kept](const QString &id) { return byId->value(id); };
    QCoro::Task<> restoring = restoreHeld(kept->size(), std::move(productOf), std::move(customers));
    co_await std::move(restoring);
}

QCoro::Task<> CartProvider::restoreHeld(qsizetype productCount, HeldOrder::ProductLookup productOf,
                                        QList<Customer> customers)
{
    // Before the first pull nothing could be rebuilt; reading now would only
    // skip every stored order, so wait for a call with products.
    if (m_restored || productCount == 0)
        co_return;
    m_restored = true; // set before reading: a failed read is not tried again this run
    QPointer<CartProvider> self(this);
    QCoro::Task<QList<db::HeldOrder>> reading = m_store.byTime();
    Outcome<QList<db::HeldOrder>> read = co_await outcomeOf(std::move(reading));
    if (!self)
        co_return;
    m_restoreDone = true;
    const QSet<std::pair<QString, qint64>> gone = std::exchange(m_goneBeforeRestore, {});
    if (!read) {
        qWarning().noquote() << QStringLiteral("could not read held orders: ") +
                                    describeException(read.error);
        co_return;
    }
    const QList<db::HeldOrder> rows = std::move(*read.value);

    struct Stored
    {
        const db::HeldOrder *row;
        json::bj::value payload;
    };
    std::vector<Stored> toRead;
    QSet<QString> namedCustomers;
    for (const db::HeldOrder &row : std::as_const(rows)) {
        // Every stored reference counts, restored or not.
        countStoredRef(m_holdSeq, row.ref);
        // An order held in this run before the restore is already in the list.
        if (std::any_of(m_held.cbegin(), m_held.cend(), [&](const HeldOrder &o) { return o.ref == row.ref; }))
            continue;
        // One recalled or discarded while the rows were read: its row's removal is on its way.
        if (gone.contains({row.ref, row.at.toSecsSinceEpoch()}))
            continue;
        try {
            json::bj::value payload = json::parse(row.payloadJson);
            if (const std::optional<QString> id =
                    json::textOrNull(json::asObject(payload, "held order"), "customerId"))
                namedCustomers.insert(*id);
            toRead.push_back({&row, std::move(payload)});
        } catch (const std::exception &e) {
            warnUnreadable(row.ref, e);
        }
    }

    // Only the customers the orders name are indexed: indexing the whole
    // book (50,000 at shop scale) held the till for tens of milliseconds.
    QHash<QString, const Customer *> customersById;
    if (!namedCustomers.isEmpty()) {
        for (const Customer &c : std::as_const(customers)) {
            if (namedCustomers.contains(c.id) && !customersById.contains(c.id)) {
                customersById.insert(c.id, &c);
                if (customersById.size() == namedCustomers.size())
                    break;
            }
        }
    }

    for (const Stored &stored : toRead) {
        const db::HeldOrder &row = *stored.row;
        try {
            const json::bj::object &o = stored.payload.get_object();
            std::optional<HeldOrder> order =
                HeldOrder::fromJson(row.ref, row.at, o, productOf, customersById);
            if (order)
                m_held.push_back(std::move(*order));
            else if (!hasStoredLines(o))
                forgetHeld(row.ref, row.at); // nothing in it to keep
            // An order none of whose products is loaded stays stored: the
            // products may come back with the next pull.
        } catch (const std::exception &e) {
            warnUnreadable(row.ref, e);
        }
    }
    if (!m_held.isEmpty())
        notifyListeners();
}

} // namespace tandivo::pos
