#pragma once

// "New production run": what is being made (found in the local catalogue by
// name or SKU), one of its active recipes if any, the planned, good and
// wasted units, labour and overhead, a batch number; while a recipe is
// chosen, about what its materials come to for that quantity. Saved as a
// draft (nothing moves in stock until the run is completed); the sheet stays
// open with what was typed when the service refuses it.

#include "services/catalog/product_list.h"
#include "services/manufacturing/production_drafts.h"
#include "services/manufacturing/production_records.h"
#include "services/manufacturing/production_service.h"
#include "shared/form_sheet.h"
#include "shared/pickers/pick_rows.h"

#include <QCoro/QCoroTask>

#include <optional>

class QComboBox;
class QLabel;

namespace tandivo {
class SearchPickerField;
namespace ui {
class FormField;
}
} // namespace tandivo

namespace tandivo::manufacturing {

class NewRunSheet : public FormSheet
{
    Q_OBJECT
public:
    NewRunSheet(QWidget *context, ProductionService production, catalog::ProductList products,
                QList<Recipe> recipes);

    // What Save sends now; none without a product or with a field that does not read.
    std::optional<RunDraft> draft() const;
    // About what the chosen recipe's materials cost for the typed quantity.
    double estimate() const;
    // The recipes offered for the chosen product.
    const QList<Recipe> &offered() const { return m_offered; }

private:
    void choose(std::optional<Product> product);
    void offerProducts();
    void updateEstimate();
    QCoro::Task<> prepareProducts();
    QCoro::Task<> save();

    ProductionService m_production;
    // The draft saved again after a failure is the same run.
    ActionKey m_draftKey;
    catalog::ProductList m_products;
    QList<Recipe> m_recipes;
    QList<Recipe> m_offered;
    std::optional<Product> m_product;
    QList<PickItem> m_items;
    bool m_itemsReady = false;
    SearchPickerField *m_picker;
    ui::FormField *m_productField;
    QComboBox *m_recipe;
    ui::FormField *m_recipeField;
    ui::FormField *m_planned;
    ui::FormField *m_good;
    ui::FormField *m_wasted;
    ui::FormField *m_labour;
    ui::FormField *m_overhead;
    ui::FormField *m_batch;
    QWidget *m_estimateBox;
    QLabel *m_estimateText;
};

} // namespace tandivo::manufacturing
