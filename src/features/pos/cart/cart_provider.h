#pragma once

// CartProvider: the sale being rung up at the till, and the sales parked
// beside it (held orders). One long-lived object; the till screen, its keypad
// and checkout read and change it, and redraw on `changed()`.
//
// Lines are priced from their product's tiers for the sale's customer and
// quantity, plus the variant's price delta; a typed price is kept and takes
// no offer. The running offers are worked out again before every `changed()`
// (at the clock's time of that notification). Money stays unrounded here.
//
// Held orders: `holdCurrent` parks the cart and returns the new reference at
// once; the row is written in the background. A new hold never replaces a
// stored order: when its number is taken by a row this run has not read (the
// restore could not read the table), the order takes the next free number
// and the cart notifies. When the write fails the order stays held for this
// run only, and `heldOrderSaveFailed(ref, message)` is emitted (also for the
// order parked by a recall), so that the till can warn that it could not be
// saved. `restoreHeld` reads the stored orders back once per run. Recall and
// discard delete exactly the row of the order given, found by its reference
// and the second it was held.

#include "core/clock.h"
#include "data/local/held_order_store.h"
#include "data/models/customer.h"
#include "data/models/product.h"
#include "features/pos/cart/cart_line.h"
#include "features/pos/cart/held_order.h"
#include "services/pricing/offer.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace tandivo::pos {

class CartProvider : public QObject
{
    Q_OBJECT
public:
    static inline const QString autoHeldNote = QStringLiteral("auto-held on recall");

    // The database keeps the held orders and must outlive the cart.
    explicit CartProvider(db::AppDatabase &database, const Clock &clock = Clock::system(),
                          QObject *parent = nullptr);

    // --- queries (none notifies) ---

    // The lines in cart order; a copy of the list, sharing the line objects.
    QList<CartLineRef> lines() const;
    bool isEmpty() const { return m_lines.isEmpty(); }
    const std::optional<Customer> &customer() const { return m_customer; }
    double subtotal() const;
    double taxTotal() const;
    double total() const;
    // Sum of the lines' offer discounts (line offers and basket shares).
    double offerSavings() const;
    // All lines of the product (every variant), to three decimals.
    double quantityOf(const QString &productId) const;
    // The unit price the line has without a typed price: its tier's price
    // for its quantity plus the variant's delta.
    double listPrice(const CartLine &line) const;
    // The whole-basket offer that applies, or none.
    const std::optional<QString> &basketLabel() const { return m_basketLabel; }

    bool taxInclusive() const { return m_taxInclusive; }
    // The till copies the business setting in on every redraw: no notification.
    void setTaxInclusive(bool on) { m_taxInclusive = on; }
    const std::optional<QString> &branchId() const { return m_branchId; }
    // The signed-in user's branch; offers limited to other branches do not
    // apply. No notification: the till sets it just before setOffers.
    void setBranchId(std::optional<QString> branchId) { m_branchId = std::move(branchId); }
    const QList<pricing::Offer> &offers() const { return m_offers; }

    // --- changes (each notifies unless said otherwise) ---
    //
    // A line given to these that is no longer in the cart (removed, held,
    // swept) is left alone and nothing is notified.

    // One unit more of the product (and variant), merged into its line; lines
    // at 0 are swept first.
    void addProduct(const Product &product, const std::optional<ProductVariant> &variant = std::nullopt);
    // Serial-tracked products round up to whole units, others to three
    // decimals; 0 or less becomes 0 and the line stays until swept.
    void setQuantity(const CartLineRef &line, double quantity);
    // The manual discount, held to 0 … 100; the price is not recomputed.
    void setDiscount(const CartLineRef &line, double percent);
    // A typed price (negative becomes 0): never repriced, no offers.
    void setUnitPrice(const CartLineRef &line, double price);
    void removeLine(const CartLineRef &line);
    // Removes the lines at 0 or less except `keep`; notifies only when one went.
    void dropEmptyLines(const CartLineRef &keep = nullptr);
    // Reprices every line whose price was not typed.
    void setCustomer(std::optional<Customer> customer);
    // Empties the lines and the customer; held orders and offers stay.
    void clear();
    void setOffers(QList<pricing::Offer> offers);
    // Works the offers out again, then emits changed().
    void notifyListeners();

    // --- held orders ---

    // Oldest first.
    const QList<HeldOrder> &held() const { return m_held; }
    // Parks the cart and returns the new reference; "" (and nothing happens)
    // when the cart is empty.
    QString holdCurrent(std::optional<QString> note = std::nullopt);
    // Puts the held order (found by its reference) back into the cart as it
    // was held, first parking a cart that has lines. Nothing happens when the
    // order is no longer held.
    // The order is taken by value: a reference into held() would change
    // under the removal.
    void recall(HeldOrder order);
    // Drops the held order, without asking. Nothing happens when it is no
    // longer held.
    void discardHeld(HeldOrder order);
    // Reads the stored orders back into `held`, rebuilt against the loaded
    // products and customers; once per run. Rows that cannot be read, and
    // orders none of whose products is loaded, stay in the table untouched and
    // are skipped for this run; their numbers still count, so a new hold never
    // takes a stored reference. With no products loaded (before the first
    // pull) nothing is read and the next call tries again. `productOf` is
    // asked once the rows are read, for the products then loaded.
    QCoro::Task<> restoreHeld(qsizetype productCount, HeldOrder::ProductLookup productOf,
                              QList<Customer> customers);
    QCoro::Task<> restoreHeld(QList<Product> products, QList<Customer> customers);
    bool heldRestored() const { return m_restored; }

Q_SIGNALS:
    void changed();
    // The row of a held order could not be written: it will not survive a restart.
    void heldOrderSaveFailed(const QString &ref, const QString &message);

private:
    CartLinePtr find(const CartLineRef &line) const;
    // Applies the change to the line and notifies; a line no longer in the
    // cart is left alone.
    template <typename Change> void changeLine(const CartLineRef &ref, Change change);
    void reprice(CartLine &line) const;
    void saveHeld(const HeldOrder &order);
    void forgetHeld(const QString &ref, const QDateTime &at);
    QCoro::Task<> writeHeldRow(QString ref, QString payload, QDateTime at);
    QCoro::Task<> deleteHeldRow(QString ref, QDateTime at);
    // After a write found its number taken: raises the numbering above every
    // stored reference and gives the order held under `ref` the next number;
    // none when that order is no longer held.
    QCoro::Task<std::optional<QString>> renumberHeld(QString ref);

    db::HeldOrderStore m_store;
    const Clock &m_clock;
    QList<CartLinePtr> m_lines;
    std::optional<Customer> m_customer;
    QList<HeldOrder> m_held;
    qint64 m_holdSeq = 0; // the number of the last reference given out
    bool m_restored = false;
    // Orders recalled or discarded before the stored ones were read back
    // (ref and the second held): the restore's read may still see their rows.
    QSet<std::pair<QString, qint64>> m_goneBeforeRestore;
    bool m_restoreDone = false;
    bool m_taxInclusive = false;
    QList<pricing::Offer> m_offers;
    std::optional<QString> m_branchId;
    std::optional<QString> m_basketLabel;
};

} // namespace tandivo::pos
