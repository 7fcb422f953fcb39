#pragma once

// "Production": the production runs in the service's order, with the band
// of today's completed output, waste and cost above them; a run's sheet
// behind every row (complete a draft, cancel a run), "New run" for a draft,
// and "Recipes". The runs stream in, the recipes come with them, the
// products from the till's local catalogue; all three load together, at
// start, on "Retry" or "Refresh", after a run's sheet closes, after a new
// run was saved and when the recipes page is left. A failed load keeps what
// the last good one read.

#include "services/catalog/product_list.h"
#include "services/manufacturing/production_records.h"
#include "services/sync/action_key.h"
#include "shared/ui/painted_row_model.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QWidget>

class QPushButton;

namespace tandivo {
class AppScope;
namespace ui {
class RecordListView;
}
} // namespace tandivo

namespace tandivo::manufacturing {

class TodayBand;

class ProductionScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ProductionScreen(AppScope &scope, QWidget *parent = nullptr);

    QCoro::Task<> load();

    const QList<ProductionRun> &runs() const { return m_model->records(); }
    const QList<Recipe> &recipes() const { return m_recipes; }
    const catalog::ProductList &products() const { return m_products; }

    // The second line of a run's row: "5 Mar - 98 good, 2 wasted (2.0%)".
    static QString subtitleFor(const ProductionRun &run);

private:
    ui::RowTexts rowTextsOf(const ProductionRun &run) const;
    QString currency() const;
    QCoro::Task<> openRun(ProductionRun run);
    QCoro::Task<> newRun();
    void openRecipes();

    AppScope &m_scope;
    TodayBand *m_band;
    ui::RecordListView *m_list;
    ui::PaintedRowModel<ProductionRun> *m_model;
    QPushButton *m_newRun;
    QList<Recipe> m_recipes;
    catalog::ProductList m_products;
    // One key per run and action: a retry after a lost answer is the same action.
    QHash<QString, ActionKey> m_completeKeys;
    QHash<QString, ActionKey> m_cancelKeys;
    int m_loads = 0;
    bool m_sheetOpen = false;
};

} // namespace tandivo::manufacturing
