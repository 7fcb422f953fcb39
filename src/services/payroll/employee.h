#pragma once

// An employee as GET "/payroll/employees" lists it, read leniently (a record
// is never refused): the whole record as the service sent it, for the form
// to open on, and what the list reads of it. Made on the streamed read's
// parsing thread.
//
//     const Employee e = Employee::fromJson(o);
//     if (e.active) register.add(e);

#include "core/json.h"

#include <QString>

namespace tandivo::payroll {

struct Employee
{
    QString id; // the text form of "id"; empty when missing
    boost::json::object record;
    QString name;
    // Only an "active" of exactly false makes an employee inactive.
    bool active = true;
    QString jobTitle;
    QString department;
    double basicSalary = 0;
    double allowances = 0; // the sum of the allowance lines
    double deductions = 0; // the sum of the recurring deduction lines

    static Employee fromJson(const boost::json::object &o);

    // The job title and the department that are not empty, joined by " • ".
    QString subtitle() const;
};

} // namespace tandivo::payroll
