#pragma once

// The product editor, for a new product (meal, ingredient) or an existing
// one: a row of tabs that follows the business type, over one draft that
// every tab edits. It loads the price tiers (making the standard ones once),
// categories, taxes and the kitchen stations first; until that load has
// succeeded nothing can be saved, since a save without the tiers would wipe
// the product's prices. A saved product goes into the till's catalogue at
// once and the page closes, telling `onSaved`.
//
// Object names: the app bar's "save", the foot's "cancel" and "saveProduct",
// the tab strip "productTabsStrip" (segments "productTabsStrip_<value>"),
// "formLoading", "formFailed" (its button "emptyStateAction").

#include "data/models/business_records.h"
#include "data/models/product.h"
#include "features/stock/editor/product_tabs.h"
#include "services/products/product_draft.h"
#include "services/products/product_reference.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QStackedWidget;
class QToolButton;
class QPushButton;

namespace tandivo {
class AppScope;
}
namespace tandivo::ui {
class BusyButton;
class TabPages;
} // namespace tandivo::ui

namespace tandivo::stock {

class GeneralTab;

struct ProductFormArgs
{
    std::optional<Product> existing;
    QList<ProductCategory> categories;
    bool asIngredient = false;
    bool defaultCanRent = false;
    // Told after a save, once the page has closed.
    std::function<void()> onSaved;
};

class ProductFormScreen : public QWidget
{
    Q_OBJECT
public:
    ProductFormScreen(AppScope &scope, ProductFormArgs args, QWidget *parent = nullptr);

    const ProductDraft &draft() const { return m_draft; }
    bool isReady() const { return m_ready; }
    bool isDirty() const { return m_ready && m_draft != m_clean; }
    QList<ProductTab> tabs() const { return m_tabList; }

    QCoro::Task<> loadReference();
    QCoro::Task<> save();
    // Offers a code as Enter in the code field does; false when the page
    // was closed or replaced meanwhile.
    QCoro::Task<bool> offerCode(QString text);

private:
    QWidget *buildReady();
    QWidget *makeTab(const ProductTab &tab);
    void showFailed(const QString &text);
    void setSaving(bool saving);
    void updateButtons();
    void selectTab(TabKind kind);
    void draftChanged();
    QCoro::Task<> addCategory();
    QCoro::Task<> openOwner(Product owner);
    bool checkBeforeSave();

    AppScope &m_scope;
    ProductFormArgs m_args;
    BusinessKind m_business;
    QList<ProductTab> m_tabList;
    ProductDraft m_draft;
    ProductDraft m_clean;
    ProductReference m_reference;
    QList<ProductCategory> m_categories;
    bool m_ready = false;
    bool m_saving = false;
    bool m_leaving = false;

    QStackedWidget *m_states;
    QWidget *m_failed = nullptr;
    QToolButton *m_barSave = nullptr;
    QPushButton *m_cancel = nullptr;
    ui::BusyButton *m_saveButton = nullptr;
    ui::TabPages *m_tabs = nullptr;
    QPointer<GeneralTab> m_general;
};

} // namespace tandivo::stock
