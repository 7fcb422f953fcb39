#pragma once

// "Cash categories": the two-level list that cash entries are filed under.
// Categories are made, renamed, re-kinded and removed here (one that
// entries use is closed by the service rather than deleted); an empty list
// offers the starter set. Only the owner of the business sees it.

#include "services/cash/cash_records.h"

#include "shared/ui/load_sequence.h"

#include <QCoro/QCoroTask>

#include <QWidget>

class QVBoxLayout;

namespace tandivo {
class AppScope;
}
namespace tandivo::ui {
class LoadStack;
}

namespace tandivo::cash {

struct CategoryDialogArgs;

class CashCategoriesScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CashCategoriesScreen(AppScope &scope, QWidget *parent = nullptr);

    QCoro::Task<> load();

private:
    QCoro::Task<> edit(CategoryDialogArgs args);
    QCoro::Task<> remove(CashCategory category);
    QCoro::Task<> seed();
    void showList();
    QWidget *categoryCard(const CashCategory &category);

    AppScope &m_scope;
    QList<CashCategory> m_categories;
    ui::LoadSequence m_loads;
    ui::LoadStack *m_pages;
    bool m_permitted = false;
    QWidget *m_empty = nullptr;
    QWidget *m_scroll = nullptr;
    QWidget *m_listPage = nullptr;
    QVBoxLayout *m_list = nullptr;
};

} // namespace tandivo::cash
