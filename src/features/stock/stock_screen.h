#pragma once

// The Products & Stock workspace: the stock items, the branches and the
// catalogue's products loaded together, shown as five segments: Products
// (the catalogue), Summary, On Hand, Actions (stocktake, adjustment,
// movement) and Locations. The Products segment shows the catalogue as soon
// as it has it (it needs no stock item); until the first stock items,
// branches and products have arrived a spinner stands in for Summary, On
// Hand and Locations, and a reload keeps what they show until it ends. A
// failed load shows "Could not load stock" with "Retry" and keeps what the
// last good load showed for after it. The title bar opens the labels and the
// price update to customers; F5 loads again.
//
// Object names: "stockScreen", "barcodeLabels", "sendPriceUpdate",
// "refreshStock", "stockLoading", "stockLoadError", "stockFiguresLoading", "stockSegments"
// (segments "stockSegments_<n>"), "productCatalog", "summaryPage",
// "onHandPage", "actionsPage", "locationsPage".

#include "services/stock/stock_book.h"
#include "services/stock/stock_service.h"
#include "shared/ui/load_sequence.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <memory>
#include <optional>
#include <stop_token>

class QStackedWidget;

namespace tandivo {
class AppScope;
}
namespace tandivo::ui {
class LoadStack;
class SegmentedControl;
}

namespace tandivo::stock {

class LocationListPage;
class ProductCatalog;
class StockActionsPage;
class StockOnHandPage;
class StockSummaryPage;

class StockScreen : public QWidget
{
    Q_OBJECT
public:
    enum Segment { products = 0, summary = 1, onHand = 2, actions = 3, locations = 4 };

    explicit StockScreen(AppScope &scope, QWidget *parent = nullptr);
    ~StockScreen() override;

    int segment() const { return m_segment; }
    void showSegment(int segment);
    bool isLoading() const { return m_loading; }
    const std::optional<QString> &loadError() const { return m_error; }
    std::shared_ptr<const StockBook> book() const { return m_book; }
    ProductCatalog *catalog() const { return m_catalog; }
    StockOnHandPage *onHandPage() const { return m_onHand; }

    // Loads the three lists again; the newest load wins.
    QCoro::Task<> load();
    QCoro::Task<> openAdjustment();
    QCoro::Task<> openMovement();
    // None: a new location.
    QCoro::Task<> editLocation(std::optional<Branch> existing);
    QCoro::Task<> openPriceUpdate();
    // "Barcodes & labels": the labels dialog, once at a time.
    QCoro::Task<> openLabels();

private:
    QWidget *buildContent();
    // Pushes a page and loads again once it closes.
    void pushThenReload(QWidget *page);
    bool readyForDialog();

    AppScope &m_scope;
    StockService m_service;
    int m_segment = products;
    bool m_loading = true;
    bool m_inDialog = false;
    std::optional<QString> m_error;
    std::shared_ptr<const StockBook> m_book;
    ui::LoadSequence m_loads;
    std::stop_source m_leaving;

    ui::LoadStack *m_body;
    QWidget *m_content;
    ui::SegmentedControl *m_segments = nullptr;
    QStackedWidget *m_pages = nullptr;
    ProductCatalog *m_catalog = nullptr;
    StockSummaryPage *m_summary = nullptr;
    StockOnHandPage *m_onHand = nullptr;
    StockActionsPage *m_actions = nullptr;
    LocationListPage *m_locations = nullptr;
    QWidget *m_figuresLoading = nullptr;
};

} // namespace tandivo::stock
