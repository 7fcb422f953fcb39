#pragma once

// The customer book as a record list: name (with a person or building icon),
// contact and place, credit. Each customer's search text is made once per
// load, so filtering as the user types is one substring test per row.

#include "data/models/customer.h"
#include "shared/ui/record_model.h"

#include <QIcon>
#include <QList>
#include <QString>

namespace tandivo::customers {

class CustomerListModel : public ui::RecordModel<Customer>
{
public:
    explicit CustomerListModel(QObject *parent = nullptr);

    void setCustomers(QList<Customer> customers);
    // Whether the row's search text holds `query` (as searchQuery gives it).
    bool matches(int row, const QString &query) const { return m_keys.at(row).contains(query); }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<QString> m_keys;
    QIcon m_person;
    QIcon m_company;
};

} // namespace tandivo::customers
