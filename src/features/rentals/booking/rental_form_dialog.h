#pragma once

// "New rental": an optional customer (picked from the customers read
// streamed), the pick-up and return days (days are local calendar days, at
// least one), item lines each with the units free for those dates as the
// service counts them, a refundable deposit and the estimated total. Each
// line's warning compares what all lines ask of its item with what is free;
// an answer that comes after the line's item or the dates changed is
// dropped, a failed one says "Availability unknown". A quantity or deposit
// that cannot be read blocks "Create" with a message on its field. "Create"
// sends while the dialog stays open, under the client UUID of the dialog's
// ActionKey, so a retry after a lost answer books once.

#include "data/models/customer.h"
#include "data/models/product.h"
#include "services/rentals/rental_dates.h"
#include "services/rentals/rental_draft.h"
#include "services/sync/action_key.h"
#include "shared/ui/dialog_frame.h"

#include <QCoro/QCoroTask>

#include <QList>

#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tandivo {
class AppScope;
class SearchPickerField;
namespace ui {
class FormField;
class MoneyField;
} // namespace ui
} // namespace tandivo

namespace tandivo::rentals {

class RentalFormDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    // `items` is never empty.
    RentalFormDialog(QWidget *parent, AppScope &scope, QList<Product> items, QList<Customer> customers,
                     QString currency);
    ~RentalFormDialog() override;

    const RentalDates &dates() const { return m_dates; }
    int lineCount() const { return int(m_lines.size()); }
    // The text under a line: empty while it has no item.
    QString availabilityText(int line) const;
    QString totalText() const;
    // What the dialog would book; none (with a message on each field that
    // stops it) when it cannot.
    std::optional<RentalDraft> readDraft();

    void addLine();
    void removeLine(int line);
    void chooseItem(int line, const QString &productId);
    void chooseCustomer(std::optional<Customer> customer);
    void setDates(RentalDates dates);

private:
    struct Line;

    Line *lineWithSerial(int serial) const;
    int indexOf(const Line *line) const;
    void showDates();
    void showLines();
    void showTotal();
    void orderTabs();
    QCoro::Task<> checkAvailability(int serial);
    QCoro::Task<> pickPickup();
    QCoro::Task<> pickReturn();
    QCoro::Task<> book();

    AppScope &m_scope;
    const QList<Product> m_items;
    const QList<Customer> m_customers;
    const QString m_currency;
    RentalDates m_dates;
    std::optional<Customer> m_customer;
    std::vector<std::unique_ptr<Line>> m_lines;
    int m_nextSerial = 0;
    quint64 m_nextAsk = 0;
    ActionKey m_bookKey;
    RentalDraft m_draft;

    SearchPickerField *m_customerField;
    QPushButton *m_out;
    QPushButton *m_back;
    QLabel *m_days;
    QVBoxLayout *m_lineBox;
    QPushButton *m_addLine;
    ui::MoneyField *m_deposit;
    ui::FormField *m_depositField;
    QLabel *m_total;
};

} // namespace tandivo::rentals
