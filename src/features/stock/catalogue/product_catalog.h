#pragma once

// Every product of the business, from the local catalogue (the till's own,
// kept current as products are saved): searched over name, SKU and every
// barcode as the user types, shown as a list or a grid of picture tiles,
// opening the product editor for a new product or for an existing one
// (fetched afresh first). For a restaurant it is a menu of meals and, on its
// other side, ingredients. The categories and tier names come from the
// service with each load; the list shows the catalogue the process holds
// at once, without waiting for them. It is a segment the Products & Stock
// screen embeds; it loads each time it is made.
//
// Object names: "catalogLoading", "catalogFailed", "catalogEmpty" (its
// action "emptyStateAction"), "catalogBody", "menuSide" ("menuSide_meals",
// "menuSide_ingredients"), "catalogSearch", "viewToggle", "bulkUpload",
// "catalogView", "noMatches", "addProduct", "fetchingProduct",
// "emptyBulkUpload".

#include "data/models/business_records.h"
#include "data/models/product.h"
#include "services/catalog/product_list.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <optional>

class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace tandivo {
class AppScope;
}
namespace tandivo::ui {
class SearchField;
class SegmentedControl;
} // namespace tandivo::ui

namespace tandivo::stock {

class CatalogDelegate;
class CatalogModel;

class ProductCatalog : public QWidget
{
    Q_OBJECT
public:
    explicit ProductCatalog(AppScope &scope, QWidget *parent = nullptr);

    QCoro::Task<> load();
    // The editor for `existing` (fetched first), or for a new product.
    QCoro::Task<> openForm(std::optional<Product> existing, std::optional<bool> asIngredient = std::nullopt);
    bool isGrid() const { return m_grid; }
    CatalogModel *model() const { return m_model; }

    // The price tiers' names, then the import dialog; after an import the
    // catalogue pulls the products again.
    QCoro::Task<> bulkUpload();

Q_SIGNALS:
    // A load's categories and tier names came, or failed to.
    void referenceSettled();

private:
    // True once the categories are in (the editor needs them); until then a wait behind the spinner dialog.
    QCoro::Task<bool> referenceReady();
    QWidget *buildBody();
    void showFailed(const QString &text);
    void showLoaded();
    // The catalogue's current snapshot, unless it is the one shown; its
    // search keys made off this thread. While they are made, a keyed
    // snapshot shown stays, so that a search typed keeps its rows.
    void showProducts();
    QCoro::Task<> keyProducts(catalog::ProductList products);
    void applyFilter();
    void setGrid(bool grid);
    bool onIngredientSide() const;

    AppScope &m_scope;
    bool m_restaurant;
    CatalogModel *m_model;
    CatalogDelegate *m_delegate;
    QList<ProductCategory> m_categories;
    // The snapshot whose keys are being made, to replace the one shown.
    std::optional<catalog::ProductList> m_keying;
    quint64 m_loads = 0;
    bool m_grid = false;
    bool m_opening = false;
    bool m_uploading = false;
    bool m_referenceIn = false;

    QStackedWidget *m_states;
    QWidget *m_loading;
    QWidget *m_failed = nullptr;
    QWidget *m_empty;
    QWidget *m_body;
    QStackedWidget *m_results;
    ui::SegmentedControl *m_side = nullptr;
    ui::SearchField *m_search;
    QToolButton *m_viewToggle;
    QListView *m_view;
    QPushButton *m_add;
};

} // namespace tandivo::stock
