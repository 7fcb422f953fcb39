#pragma once

// Everything a report is built from, as values: the report id, the filters,
// the held answers and lists, the currency and the moment. A build reads
// nothing else, so it may run on another thread while the screen goes on.

#include "features/reports/filters/report_filters.h"
#include "features/reports/loading/held_answers.h"

#include "data/models/customer.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace tandivo::reports {

struct ReportInputs
{
    QString reportId;
    ReportFilters filters;
    HeldAnswers answers;
    QList<Customer> customers;
    QList<ReportUser> users;
    QString currency;
    QDateTime now;
    QString rangeLabel;
};

} // namespace tandivo::reports
