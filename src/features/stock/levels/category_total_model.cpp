/*
 * Serves category totals to a list view, taking them ready-made through setTotals and turning one
 * into texts when data asks for it.
 */
#include "features/stock/levels/category_total_model.h"

#include "core/format.h"
#include "shared/ui/row_texts.h"

namespace tandivo::stock {

void CategoryTotalModel::setTotals(QList<CategoryTotal> totals, const QString &currency)
{
    // Totals and currency change inside one reset, so a view cannot pair new amounts with the old
    // currency.
    beginResetModel();
    m_totals = std::move(totals);
    m_currency = currency;
    endResetModel();
}

int CategoryTotalModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_totals.size());
}

QVariant CategoryTotalModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_totals.size())
        return {};
    const CategoryTotal &c = m_totals.at(index.row());
    return ui::rowData(role, [&] {
        return ui::RowTexts{.title = c.name,
                            .subtitle = categorySubtitle(c),
                            .figure = format::money(m_currency, c.costValue),
                            .caption = tr("at cost")};
    });
}

} // namespace tandivo::stock
