#pragma once

// "Recipes": what each recipe makes, how much one batch yields and from how
// many materials; a retired one greyed and struck through. A row opens its
// sheet, "+" a new one (once the catalogue holds products). Recipes and the
// local catalogue's products load together, when the page opens and after
// each save.

#include "services/catalog/product_list.h"
#include "services/manufacturing/production_records.h"
#include "shared/ui/painted_row_model.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <optional>

class QPushButton;

namespace tandivo {
class AppScope;
namespace ui {
class RecordListView;
}
} // namespace tandivo

namespace tandivo::manufacturing {

class RecipesScreen : public QWidget
{
    Q_OBJECT
public:
    explicit RecipesScreen(AppScope &scope, QWidget *parent = nullptr);

    QCoro::Task<> load();
    const QList<Recipe> &recipes() const { return m_model->records(); }

    // "Makes 10 White bread from 3 material(s)", " - retired" at the end of a retired one.
    static QString subtitleFor(const Recipe &recipe);

private:
    QCoro::Task<> edit(std::optional<Recipe> recipe);

    AppScope &m_scope;
    ui::RecordListView *m_list;
    ui::PaintedRowModel<Recipe> *m_model;
    QPushButton *m_add;
    catalog::ProductList m_products;
    int m_loads = 0;
    bool m_sheetOpen = false;
};

} // namespace tandivo::manufacturing
