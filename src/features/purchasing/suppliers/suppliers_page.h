#pragma once

// The Suppliers section: how many there are with "New supplier", then one
// row a supplier (its initial, name, contact, phone and email) in the
// screen's order; a row opens the supplier for editing. No balances here:
// what is owed is under Pay Supplier.
//
// Object names: "suppliersPage", "supplierCount", "newSupplierButton",
// "noSuppliers", "supplierRow" (each row).

#include "data/models/business_records.h"

#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace tandivo::purchasing {

class SuppliersPage : public QWidget
{
    Q_OBJECT
public:
    explicit SuppliersPage(QWidget *parent = nullptr);

    void setSuppliers(const QList<Supplier> &suppliers);

Q_SIGNALS:
    // None: a new supplier.
    void editRequested(std::optional<tandivo::Supplier> existing);

private:
    QLabel *m_count;
    QWidget *m_empty;
    QWidget *m_scroll;
    QWidget *m_rows;
    QVBoxLayout *m_rowColumn;
};

// Contact person, phone and email that are there, joined by " • ".
QString supplierSubtitle(const Supplier &s);

} // namespace tandivo::purchasing
