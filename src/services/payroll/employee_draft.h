#pragma once

// What the employee form saves: the typed draft and the body it becomes,
// the fourteen keys in the order the service keeps them.
//
//     EmployeeDraft d{.name = u"Ama Owusu"_s, .basicSalary = 2000, ...};
//     co_await payroll.saveEmployee(existingId, d);
//
// A hire date is sent as it is held: a day picked in the form as local
// midnight without a zone ("2024-03-15T00:00:00.000"); one read from the
// record as it was read (in UTC with "Z" when its text named a zone); one
// whose text did not read goes back as it came, never as null.

#include "services/payroll/pay_amounts.h"

#include "core/iso_time.h"
#include "core/json.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tandivo::payroll {

// The four employment types the form offers, in order.
QStringList employmentTypes();

class HireDate
{
public:
    // None held: sent as null.
    HireDate() = default;
    // The record's "hireDate" (nullptr when missing).
    static HireDate fromRecord(const boost::json::value *v);
    static HireDate picked(QDate day);

    // The day shown ("yyyy-MM-dd" of it); none when no date is held or it
    // did not read.
    std::optional<QDate> day() const;
    // What the body carries.
    boost::json::value toJson() const;

private:
    enum class Held { none, picked, read, unreadable };
    Held m_held = Held::none;
    QDate m_picked;
    std::optional<IsoTime> m_read;
    boost::json::value m_received; // as it came, for one that did not read
};

struct EmployeeDraft
{
    QString name;
    QString jobTitle;
    QString department;
    QString employmentType = QStringLiteral("Full-time");
    QString phone;
    QString email;
    QString bankName;
    QString bankAccount;
    QString ssnitNumber;
    HireDate hireDate;
    double basicSalary = 0;
    QList<PayLine> allowances;
    QList<PayLine> deductions;
    bool active = true;
};

boost::json::object employeeBody(const EmployeeDraft &draft);

} // namespace tandivo::payroll
