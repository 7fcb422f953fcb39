/*
 * Feeds the customer table and keeps one search text per customer beside the records. Both lists
 * share their row numbers, so they are built together in rowsFor and replaced together in setRows.
 * Large lists that are no longer shown are handed to another thread to be freed.
 */
#include "features/customers/customer_list_model.h"

#include "features/customers/customer_rows.h"

#include "core/off_thread.h"

#include "shared/icons.h"
#include "shared/ui/theme.h"

namespace tandivo::customers {

namespace {

QList<ui::Column<Customer>> columns()
{
    // Credit sorts by its number, since as text 1000 would come before 200.
    return {
        {.title = QObject::tr("Name"), .text = [](const Customer &c) { return c.name; }},
        {.title = QObject::tr("Contact"), .text = [](const Customer &c) { return customerSubtitle(c); }},
        {.title = QObject::tr("Credit"),
         .text = [](const Customer &c) { return creditText(c); },
         .sortKey = [](const Customer &c) { return QVariant(c.creditLimit); },
         .alignment = Qt::AlignRight | Qt::AlignVCenter},
    };
}

// Freeing tens of thousands of customers takes longer than a frame lasts.
void letGo(CustomerListModel::Rows rows)
{
    // With 1000 customers or fewer the rows are simply freed on return, on the calling thread.
    if (rows.customers.size() > 1000)
        releaseOffThread(std::move(rows));
}

} // namespace

CustomerListModel::CustomerListModel(QObject *parent)
    : ui::RecordModel<Customer>(columns(), parent),
      m_person(icons::icon(Glyph::person, 20, ui::color(ui::ColorRole::onSurfaceVariant))),
      m_company(icons::icon(Glyph::business, 20, ui::color(ui::ColorRole::onSurfaceVariant)))
{}

CustomerListModel::Rows CustomerListModel::rowsFor(QList<Customer> customers)
{
    Rows rows;
    rows.keys.reserve(customers.size());
    // Runs before the customers are moved away below; key i belongs to customer i.
    for (const Customer &c : customers)
        rows.keys.push_back(searchKey(c));
    rows.customers = std::move(customers);
    return rows;
}

CustomerListModel::~CustomerListModel()
{
    letGo(Rows{records(), std::move(m_keys)});
}

void CustomerListModel::setRows(Rows rows)
{
    // Holds on to the old lists, so the reset does not have to free them and letGo can.
    Rows shown{records(), std::move(m_keys)};
    // The keys first: the reset refilters with them.
    m_keys = std::move(rows.keys);
    setRecords(std::move(rows.customers));
    letGo(std::move(shown));
}

QVariant CustomerListModel::data(const QModelIndex &index, int role) const
{
    // Any type other than "Company" gets the person icon.
    if (role == Qt::DecorationRole && index.isValid() && index.column() == 0)
        return at(index.row()).type == QLatin1String("Company") ? m_company : m_person;
    return ui::RecordModel<Customer>::data(index, role);
}

} // namespace tandivo::customers
