#pragma once

// The customer book as a record list: name (with a person or building icon),
// contact and place, credit. Each customer's search text is made once per
// load (off the interface thread through rowsFor, for a large book), so
// filtering as the user types is one substring test per row.

#include "data/models/customer.h"
#include "shared/ui/record_model.h"

#include <QIcon>
#include <QList>
#include <QString>

namespace tandivo::customers {

class CustomerListModel : public ui::RecordModel<Customer>
{
public:
    // The customers with their search texts, in the same order.
    struct Rows
    {
        QList<Customer> customers;
        QList<QString> keys;
    };

    explicit CustomerListModel(QObject *parent = nullptr);
    // A large book is freed on a thread of its own.
    ~CustomerListModel() override;

    // The rows of these customers; touches no model, so any thread may make them.
    static Rows rowsFor(QList<Customer> customers);
    // Shows the rows, in one reset.
    void setRows(Rows rows);
    void setCustomers(QList<Customer> customers) { setRows(rowsFor(std::move(customers))); }
    // Whether the row's search text holds `query` (as searchQuery gives it).
    bool matches(int row, const QString &query) const { return m_keys.at(row).contains(query); }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<QString> m_keys;
    QIcon m_person;
    QIcon m_company;
};

} // namespace tandivo::customers
