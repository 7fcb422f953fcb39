#pragma once

// The till: the screen on which a cashier rings up a sale. The catalogue as
// product tiles with search and category chips, the sale as an order panel
// with totals, customer and keypad, and an app bar with the till's other
// actions. The catalogue, the cart and its held orders are the scope's
// long-lived objects: a sale left in the cart is there when the till opens
// again.
//
// Opening starts, side by side: the catalogue load followed by the restore
// of held orders, the price tier names and the live offers. Every step that
// resumes after a wait checks that the screen is still open first.
//
// The screen is a frame: its keyboard (TillKeys), customer displays
// (TillDisplays), pending uploads (TillUploads), shift (TillShift) and
// restaurant service (RestaurantTill, TillTables) are small objects it owns;
// it lays out the parts and redraws them from the shared objects.

#include "features/pos/catalogue/tile_catalogue.h"
#include "features/pos/till_state.h"
#include "services/catalog/product_list.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

class QStackedWidget;

namespace tandivo {
class AppScope;
struct Product;
struct ProductVariant;
} // namespace tandivo

namespace tandivo::devices {
class ScannerWedge;
}

namespace tandivo::catalog {
class CatalogProvider;
class ProductPictures;
} // namespace tandivo::catalog

namespace tandivo::pos {

class CartProvider;
class CheckoutGate;
class MobilePosBar;
class OrderPanel;
class ProductArea;
class RestaurantTill;
class SellingLayout;
class TableBoard;
class TillBar;
class TillDisplays;
class TillKeys;
class TillShift;
class TillTables;
class TillUploads;

class PosScreen : public QWidget
{
    Q_OBJECT
public:
    explicit PosScreen(AppScope &scope, QWidget *parent = nullptr);
    ~PosScreen() override;

    const TillState &state() const { return m_state; }
    // The till's body under the app bar: what a scanner wedge wraps.
    QWidget *body() const { return m_body; }
    TillBar *bar() const { return m_bar; }
    ProductArea *productArea() const { return m_area; }
    OrderPanel *orderPanel() const { return m_panel; }
    RestaurantTill *restaurant() const { return m_restaurant; }
    TillShift *shift() const { return m_shift; }

    // A tile was tapped, or a code named a product: asks for the variant
    // when the product has variants, then adds one unit.
    void onProductTap(const Product &product);

    // Keyboard and scanner.
    devices::ScannerWedge *wedge() const;
    // A scanned code (or six or more digits entered): the product that
    // carries it, else a snack bar that replaces the one shown.
    void onScan(const QString &code);
    // The till is the current page with no dialog or sheet above it.
    bool isOnTop() const;

    // The customer displays follow the cart; while paying is set the
    // customer display's message says so.
    void setPaying(bool paying);
    // Counts the sales waiting for upload again (after a sale).
    void refreshPending();
    // Called by the checkout once a sale is recorded and the cart cleared:
    // no selected line, the narrow layout back on the products, no table.
    void afterSale();
    // The waiting orders of self-service, read again (restaurant service).
    void refreshWaitingOrders();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Opening.
    QCoro::Task<> loadCatalogThenHeld();
    // Once per run, when the catalogue has products.
    QCoro::Task<> restoreHeldOrders();
    QCoro::Task<> loadTierNames();
    QCoro::Task<> loadOffers();

    // Actions.
    QCoro::Task<> tapProduct(Product product);
    void addProduct(const Product &product, const std::optional<ProductVariant> &variant);
    void selectLine(int row);
    void removeLine(int row);
    void setMode(KeypadMode mode);
    void press(const QString &key);
    void clearOrder();
    void holdOrder();
    QCoro::Task<> openHeldOrders();
    QCoro::Task<> addQuickCustomer();
    void chooseTileSize(const QString &size);
    void chooseServiceType(const QString &type);
    void setMobileTab(int page);
    // The bar's buttons that open other features' pages.
    void connectRoutes();
    QCoro::Task<> saveTileSize(QString size);
    void checkout();
    void showDeliveryNote();
    QCoro::Task<> deliveryNote();
    // The empty till's text while the catalogue downloads or after that failed.
    void showCatalogueDownload();

    // Redraws of the parts that follow each shared object.
    void followTiles();
    void followCatalogue();
    void followCart();
    void followTileSize();
    void refreshBar();
    void refreshBody();
    void refreshTier();
    void refreshPayButtons();
    void followRestaurant();
    void warnHeldNotSaved(const QString &ref);
    bool restaurantDineIn() const;
    bool mayPay() const;
    // While a checkout runs the till takes no other sale action.
    void followCheckout();
    bool checkingOut() const;

    AppScope &m_scope;
    catalog::CatalogProvider &m_catalog;
    CartProvider &m_cart;
    catalog::ProductPictures &m_pictures;
    CheckoutGate &m_gate;
    TileCatalogue &m_tiles;
    TillState m_state;

    TillBar *m_bar;
    QWidget *m_body;
    QStackedWidget *m_pages;
    QWidget *m_loadingPage;
    QWidget *m_emptyPage;
    TableBoard *m_tablesPage;
    ProductArea *m_area;
    OrderPanel *m_panel;
    MobilePosBar *m_mobileBar;
    SellingLayout *m_selling;
    RestaurantTill *m_restaurant;
    TillShift *m_shift;
    TillKeys *m_keys;
    TillDisplays *m_displays;
    TillUploads *m_uploads;
    TillTables *m_tables = nullptr;
    std::shared_ptr<const ProductFilter> m_shownTiles; // what the tiles were last given
    bool m_focusedOnce = false;
};

} // namespace tandivo::pos
