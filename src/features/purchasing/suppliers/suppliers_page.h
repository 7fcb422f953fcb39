#pragma once

// The Suppliers section: how many there are with "New supplier", then one
// row a supplier (its initial, name, contact, phone and email) in the
// screen's order; a row opens the supplier for editing. No balances here:
// what is owed is under Pay Supplier. A shop's thousands of suppliers are a
// model and its painted rows, never a widget per supplier, made off the
// interface thread (the newest list wins).
//
// Object names: "suppliersPage", "supplierCount", "newSupplierButton",
// "noSuppliers", "supplierList" (the list; its model holds a row a supplier).

#include "data/models/business_records.h"
#include "shared/ui/painted_row_model.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <optional>

class QLabel;

namespace tandivo::ui {
class RecordListView;
}

namespace tandivo::purchasing {

class SuppliersPage : public QWidget
{
    Q_OBJECT
public:
    explicit SuppliersPage(QWidget *parent = nullptr);

    void setSuppliers(QList<Supplier> suppliers);
    const QList<Supplier> &suppliers() const { return m_suppliers; }
    ui::RecordListView *list() const { return m_list; }

Q_SIGNALS:
    // None: a new supplier.
    void editRequested(std::optional<tandivo::Supplier> existing);

private:
    QCoro::Task<> showLater(QList<Supplier> suppliers, quint64 number);
    void showRows(QList<Supplier> suppliers, QList<ui::RowTexts> rows);

    quint64 m_generation = 0;
    QLabel *m_count;
    QWidget *m_empty;
    ui::RecordListView *m_list;
    ui::RowTextsModel *m_model;
    QList<Supplier> m_suppliers;
};

// Contact person, phone and email that are there, joined by " • ".
QString supplierSubtitle(const Supplier &s);

} // namespace tandivo::purchasing
