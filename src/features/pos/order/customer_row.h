#pragma once

// The order panel's customer row: the customer picker ("Customer"; the grey
// text "Walk-in" while the catalogue has no customers), the "New customer"
// button and the red "Clear" button that empties the order.

#include "data/models/customer.h"

#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace tandivo {
class SearchPickerField;
}

namespace tandivo::pos {

class CustomerRow : public QWidget
{
    Q_OBJECT
public:
    explicit CustomerRow(QWidget *parent = nullptr);

    // The catalogue's customers and the sale's customer. The picker shows the
    // sale's customer only when the list holds a customer of that id.
    void setCustomers(const QList<Customer> &customers, const std::optional<Customer> &current);
    void setClearEnabled(bool enabled);

    SearchPickerField *picker() const { return m_picker; }

Q_SIGNALS:
    void customerChosen(const std::optional<tandivo::Customer> &customer);
    void newCustomerRequested();
    void clearRequested();

private:
    SearchPickerField *m_picker;
    QLabel *m_walkIn;
    QToolButton *m_new;
    QPushButton *m_clear;
    // What the picker was last given, so that unchanged options are not rebuilt.
    QList<Customer> m_shown;
    std::optional<QString> m_shownId;
    bool m_hasShown = false;
};

} // namespace tandivo::pos
