// What the till does when it opens and when the cashier acts.

#include "features/pos/pos_screen.h"

#include "core/async.h"
#include "features/pos/cart/cart_provider.h"
#include "features/pos/catalogue/product_area.h"
#include "features/pos/catalogue/type_anywhere.h"
#include "features/pos/catalogue/variant_sheet.h"
#include "features/pos/checkout/delivery_note.h"
#include "features/pos/checkout/delivery_note_dialog.h"
#include "features/pos/order/held_orders_sheet.h"
#include "features/pos/order/order_lines_model.h"
#include "features/pos/order/order_panel.h"
#include "features/pos/order/quick_customer_dialog.h"
#include "features/pos/selling_layout.h"
#include "features/pos/shift/till_shift.h"
#include "features/pos/till_bar.h"
#include "services/catalog/catalog_provider.h"
#include "services/devices/hardware_profile_store.h"
#include "services/documents/receipt_template.h"
#include "services/pricing/offer_service.h"
#include "services/pricing/pricing_category_service.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "services/settings/settings_provider.h"
#include "shared/empty_state.h"
#include "shared/navigation/open_route.h"
#include "shared/navigation/routes/till_route_types.h"
#include "shared/snack_bar.h"
#include "shared/ui/guarded.h"

#include <QApplication>
#include <QDebug>
#include <QLineEdit>

namespace tandivo::pos {

namespace {

bool sameVariantAs(const std::optional<ProductVariant> &a, const std::optional<ProductVariant> &b)
{
    return a && b ? a->id == b->id : !a && !b;
}

} // namespace

// --- opening ---

QCoro::Task<> PosScreen::loadCatalogThenHeld()
{
    QPointer<PosScreen> self(this);
    catalog::CatalogProvider &catalog = m_catalog;
    // The load goes on to its end when the screen closes; a failure is told
    // only while the screen is open. A catalogue loaded before follows the
    // pulls and the back office's saves: a till opened again uses it as it is.
    QCoro::Task<> load = catalog.ensureLoaded();
    const bool loaded = co_await ui::guarded(this, std::move(load));
    if (!loaded || !self)
        co_return;
    QCoro::Task<> restore = restoreHeldOrders();
    co_await std::move(restore);
}

QCoro::Task<> PosScreen::restoreHeldOrders()
{
    QPointer<PosScreen> self(this);
    catalog::CatalogProvider &catalog = m_catalog;
    CartProvider &cart = m_cart;
    if (!cart.heldRestored()) {
        // The held orders' products are looked up in the catalogue (no copy of it).
        HeldOrder::ProductLookup productOf = [&catalog](const QString &id) {
            return catalog.codeIndex().byId(id);
        };
        QCoro::Task<> restore =
            cart.restoreHeld(catalog.codeIndex().size(), std::move(productOf), catalog.customers());
        co_await std::move(restore);
    }
    if (self)
        refreshBar();
}

QCoro::Task<> PosScreen::loadTierNames()
{
    // Any failure leaves the names as they were: no banner, no emphasis.
    QCoro::Task<QHash<QString, QString>> request = PricingCategoryService(m_scope.api()).names();
    std::optional<QHash<QString, QString>> names =
        co_await ui::guarded(this, std::move(request), ui::OnFailure::silent());
    if (!names)
        co_return;
    m_state.tierNames = std::move(*names);
    refreshTier();
}

QCoro::Task<> PosScreen::loadOffers()
{
    // A failure keeps the offers the cart had.
    QCoro::Task<QList<pricing::Offer>> request = pricing::OfferService(m_scope.api()).active();
    std::optional<QList<pricing::Offer>> offers =
        co_await ui::guarded(this, std::move(request), ui::OnFailure::silent());
    if (!offers)
        co_return;
    m_cart.setBranchId(m_scope.session().branchId());
    m_cart.setOffers(std::move(*offers));
}

// --- products and lines ---

void PosScreen::onProductTap(const Product &product)
{
    if (checkingOut())
        return; // a tile or a scan while the sale is being paid adds nothing
    startDetached(tapProduct(product));
}

QCoro::Task<> PosScreen::tapProduct(Product product)
{
    if (product.variants.isEmpty()) {
        addProduct(product, std::nullopt);
        // A scan while the cashier types into another field (the customer
        // picker) leaves the typing where it is.
        const QWidget *focus = QApplication::focusWidget();
        if (focus == m_area->searchBox() || !aTextFieldHasTheKeyboard(focus))
            m_area->searchBox()->setFocus(Qt::OtherFocusReason);
        co_return;
    }
    QPointer<PosScreen> self(this);
    QCoro::Task<std::optional<ProductVariant>> asked = chooseVariant(this, product);
    const std::optional<ProductVariant> variant = co_await std::move(asked);
    if (!self || !variant)
        co_return; // dismissed: nothing is added
    addProduct(product, variant);
}

void PosScreen::addProduct(const Product &product, const std::optional<ProductVariant> &variant)
{
    m_cart.addProduct(product, variant);
    CartLineRef added;
    for (const CartLineRef &line : m_cart.lines()) {
        if (line->product.id == product.id && sameVariantAs(line->variant, variant))
            added = line;
    }
    m_state.selected = added;
    m_state.mode = KeypadMode::qty;
    m_state.buffer.clear();
    followCart();
    m_panel->scrollToRow(m_panel->lines()->rowOf(added));
}

void PosScreen::selectLine(int row)
{
    const CartLineRef line = m_panel->lines()->lineAt(row);
    if (!line)
        return;
    m_cart.dropEmptyLines(line);
    m_state.selected = line;
    m_state.buffer.clear();
    followCart();
}

void PosScreen::removeLine(int row)
{
    const CartLineRef line = m_panel->lines()->lineAt(row);
    if (!line)
        return;
    if (line == m_state.selected) {
        m_state.selected = nullptr;
        m_state.buffer.clear();
    }
    m_cart.removeLine(line);
}

void PosScreen::setMode(KeypadMode mode)
{
    m_cart.dropEmptyLines();
    m_state.mode = mode;
    m_state.buffer.clear();
    followCart();
}

void PosScreen::press(const QString &key)
{
    if (!m_state.selected || checkingOut())
        return;
    const QString typed = pressKey(m_state.buffer, key);
    // A key that would take the line beyond what it may hold is not taken;
    // a price is typed digit by digit, so its key is kept while the line
    // keeps the last price it may have.
    const SessionUser &user = m_scope.session().user();
    const DiscountCheck limit = [&user](double percent) { return user.discountRefusal(percent); };
    if (const std::optional<QString> refusal =
            applyBuffer(m_cart, m_state.selected, m_state.mode, typed, limit)) {
        SnackBar::show(this, *refusal);
        if (m_state.mode == KeypadMode::price)
            m_state.buffer = typed;
        return;
    }
    m_state.buffer = typed;
}

void PosScreen::clearOrder()
{
    if (checkingOut())
        return;
    m_state.selected = nullptr;
    m_state.buffer.clear();
    m_cart.clear();
}

// --- held orders ---

void PosScreen::holdOrder()
{
    if (checkingOut())
        return;
    const QString ref = m_cart.holdCurrent();
    if (ref.isEmpty())
        return;
    m_state.selected = nullptr;
    followCart();
    SnackBar::show(this, tr("Order held (%1)").arg(ref));
}

QCoro::Task<> PosScreen::openHeldOrders()
{
    if (checkingOut())
        co_return; // a recall now would be emptied with the sale
    QPointer<PosScreen> self(this);
    QCoro::Task<HeldChoice> asked = showHeldOrders(this, m_cart.held(), m_cart.taxInclusive());
    const HeldChoice choice = co_await std::move(asked);
    if (!self || choice.kind == HeldChoice::Kind::none)
        co_return;
    for (const HeldOrder &order : m_cart.held()) {
        if (order.ref != choice.ref)
            continue;
        if (choice.kind == HeldChoice::Kind::recall) {
            m_state.selected = nullptr;
            m_cart.recall(order);
        } else {
            m_cart.discardHeld(order);
        }
        break;
    }
}

void PosScreen::warnHeldNotSaved(const QString &ref)
{
    showErrorSnackBar(this, tr("Held order %1 could not be saved: it is lost when Tandivo closes.").arg(ref));
}

// --- customers ---

QCoro::Task<> PosScreen::addQuickCustomer()
{
    QPointer<PosScreen> self(this);
    QCoro::Task<std::optional<Customer>> asked = quickAddCustomer(this, m_scope.api());
    const std::optional<Customer> customer = co_await std::move(asked);
    if (!self || !customer)
        co_return;
    m_catalog.addCustomer(*customer);
    m_cart.setCustomer(*customer);
}

// --- the bar ---

void PosScreen::connectRoutes()
{
    connect(m_bar, &TillBar::shiftRequested, this, [this] {
        // A shift opened or closed there is taken over when the page goes.
        if (QWidget *page = openRoute(this, m_scope, ShiftRoute{}))
            connect(page, &QObject::destroyed, m_shift,
                    [shift = m_shift] { startDetached(shift->loadShift()); });
    });
    connect(m_bar, &TillBar::kitchenDisplayRequested, this,
            [this] { openRoute(this, m_scope, KitchenDisplayRoute{}); });
    connect(m_bar, &TillBar::reprintRequested, this, [this] { openRoute(this, m_scope, ReprintRoute{}); });
    connect(m_bar, &TillBar::refundRequested, this, [this] { openRoute(this, m_scope, RefundRoute{}); });
    connect(m_bar, &TillBar::serialsRequested, this, [this] { openRoute(this, m_scope, TrackingRoute{}); });
}

void PosScreen::chooseTileSize(const QString &size)
{
    startDetached(saveTileSize(size));
}

QCoro::Task<> PosScreen::saveTileSize(QString size)
{
    devices::HardwareProfileStore &store = m_scope.hardware();
    const devices::HardwareProfile current = store.profile().value_or(devices::HardwareProfile::defaults());
    // The tiles follow when the store tells of the saved profile.
    QCoro::Task<> save = store.save(current.copyWith({.posTileSize = size}));
    co_await ui::guarded(this, std::move(save));
}

void PosScreen::chooseServiceType(const QString &type)
{
    m_state.serviceType = type;
    if (type != dineInService) {
        m_state.tableId.reset();
        m_state.tableName.clear();
    }
    refreshBar();
    refreshBody();
    refreshPayButtons();
}

void PosScreen::setMobileTab(int page)
{
    m_state.mobileTab = page;
    m_selling->setPage(page);
    followCart();
}

// --- seams ---

void PosScreen::showDeliveryNote()
{
    startDetached(deliveryNote());
}

QCoro::Task<> PosScreen::deliveryNote()
{
    // The menu entry may be chosen after the cart was emptied meanwhile.
    if (m_cart.isEmpty())
        co_return;
    const QString text = deliveryNoteFor(m_cart, m_scope.settings().settings(), m_scope.session().userName(),
                                         m_scope.clock().now())
                             .render();
    QCoro::Task<> shown = pos::showDeliveryNote(this, m_scope.devices(), text);
    co_await std::move(shown);
}

} // namespace tandivo::pos
