#include "features/customers/customer_list_model.h"

#include "features/customers/customer_rows.h"

#include "shared/icons.h"
#include "shared/ui/theme.h"

namespace tandivo::customers {

namespace {

QList<ui::Column<Customer>> columns()
{
    return {
        {.title = QObject::tr("Name"), .text = [](const Customer &c) { return c.name; }},
        {.title = QObject::tr("Contact"), .text = [](const Customer &c) { return customerSubtitle(c); }},
        {.title = QObject::tr("Credit"),
         .text = [](const Customer &c) { return creditText(c); },
         .sortKey = [](const Customer &c) { return QVariant(c.creditLimit); },
         .alignment = Qt::AlignRight | Qt::AlignVCenter},
    };
}

} // namespace

CustomerListModel::CustomerListModel(QObject *parent)
    : ui::RecordModel<Customer>(columns(), parent),
      m_person(icons::icon(Glyph::person, 20, ui::color(ui::ColorRole::onSurfaceVariant))),
      m_company(icons::icon(Glyph::business, 20, ui::color(ui::ColorRole::onSurfaceVariant)))
{}

void CustomerListModel::setCustomers(QList<Customer> customers)
{
    // The keys first: the reset refilters with them.
    QList<QString> keys;
    keys.reserve(customers.size());
    for (const Customer &c : customers)
        keys.push_back(searchKey(c));
    m_keys = std::move(keys);
    setRecords(std::move(customers));
}

QVariant CustomerListModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DecorationRole && index.isValid() && index.column() == 0)
        return at(index.row()).type == QLatin1String("Company") ? m_company : m_person;
    return ui::RecordModel<Customer>::data(index, role);
}

} // namespace tandivo::customers
