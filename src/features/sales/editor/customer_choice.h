#pragma once

// The editor's customer: "Customer" over a picker (walk-in when none, found
// by name, phone, mobile or company) and a button that opens the customer
// form for a new one, chosen once saved. The customers come from the
// service, else from the till's saved copy. Every change of the customer,
// by the user or by the editor, is announced, so the lines are priced for
// the customer's tier whichever way it was chosen.
//
// Object names: "customerPicker", "newCustomer".

#include "data/models/customer.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QWidget>

#include <optional>

namespace tandivo {
class AppScope;
class SearchPickerField;
} // namespace tandivo

namespace tandivo::sales {

class CustomerChoice : public QWidget
{
    Q_OBJECT
public:
    explicit CustomerChoice(AppScope &scope, QWidget *parent = nullptr);

    const std::optional<Customer> &customer() const { return m_customer; }
    const QList<Customer> &customers() const { return m_customers; }

    // Chooses the customer (none: a walk-in).
    void choose(std::optional<Customer> customer);
    // Chooses the customer of that id among the customers, now or once they
    // have come; none when there is no such customer. A meanwhile record
    // stands in until the customers come, and stays if they cannot be read.
    void chooseId(std::optional<QString> id, std::optional<Customer> meanwhile = std::nullopt);
    // Reads the customers; a failure keeps the saved copy, or nothing.
    QCoro::Task<> load();

Q_SIGNALS:
    void changed(const std::optional<Customer> &customer);

private:
    void showOptions();
    void addCustomer();
    std::optional<Customer> findId(const std::optional<QString> &id) const;

    AppScope &m_scope;
    SearchPickerField *m_picker;
    QList<Customer> m_customers;
    std::optional<Customer> m_customer;
    // Asked for before the customers came.
    std::optional<QString> m_wantedId;
};

} // namespace tandivo::sales
