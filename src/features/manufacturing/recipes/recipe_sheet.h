#pragma once

// "New recipe" / "Edit recipe": the finished product, the mix's name, what
// one batch yields, and the materials with their quantities for the whole
// batch. A line with a material needs a quantity above 0 and a quantity
// needs a material (each said on its line); an empty line is left out. A
// material the catalogue no longer holds keeps its line by its id and goes
// back as it was. Sends while the sheet stays open; a refusal stays on it.

#include "services/catalog/product_list.h"
#include "services/manufacturing/production_drafts.h"
#include "services/manufacturing/production_records.h"
#include "services/manufacturing/production_service.h"
#include "shared/form_sheet.h"
#include "shared/pickers/pick_rows.h"

#include <QCoro/QCoroTask>

#include <optional>

class QPushButton;
class QVBoxLayout;

namespace tandivo {
class SearchPickerField;
namespace ui {
class FormField;
}
} // namespace tandivo

namespace tandivo::manufacturing {

class RecipeLine;

class RecipeSheet : public FormSheet
{
    Q_OBJECT
public:
    RecipeSheet(QWidget *context, ProductionService production, std::optional<Recipe> recipe,
                catalog::ProductList products);

    const QList<RecipeLine *> &lines() const { return m_lines; }
    // What Save sends now; a UserError says why there is nothing to send.
    RecipeDraft draft() const;

private:
    RecipeLine *addLine(std::optional<QString> productId, const QString &quantity, const QString &label);
    void removeLine(RecipeLine *line);
    void updateRemovable();
    void offerFinished();
    QCoro::Task<> prepareProducts();
    QCoro::Task<> save();

    ProductionService m_production;
    std::optional<Recipe> m_recipe;
    catalog::ProductList m_products;
    QList<PickItem> m_items;
    bool m_itemsReady = false;
    std::optional<Product> m_finished;
    SearchPickerField *m_finishedPicker;
    ui::FormField *m_name;
    ui::FormField *m_yield;
    QVBoxLayout *m_linesColumn;
    QList<RecipeLine *> m_lines;
};

} // namespace tandivo::manufacturing
