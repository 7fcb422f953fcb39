#pragma once

// The requests behind the answers the reports hold: which answer a report
// is drawn from, which filters each answer depends on, and the request that
// fetches it. A request ends with the step that stores its answer, made when
// the load that asked for it ends.
//
// A report with a request of its own names its answer in ownAnswerOf(); a
// new answer gets a kind (held_answers.h), its filters in answerKey() and
// its request in fetchAnswer().

#include "features/reports/filters/report_filters.h"
#include "features/reports/loading/held_answers.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace tandivo {
class ApiClient;
}

namespace tandivo::reports {

using AnswerStore = std::function<void(HeldAnswers &)>;

// The answer of a report with a request of its own; none for the rest.
std::optional<AnswerKind> ownAnswerOf(const QString &reportId);

// The filters an answer was selected by, as one comparable text: an answer
// held under another key is of other filters.
QString answerKey(AnswerKind kind, const ReportFilters &filters);

// Fetches the answer of `kind` for the filters and the period fixed for a load.
QCoro::Task<AnswerStore> fetchAnswer(AnswerKind kind, ApiClient &api, ReportFilters filters,
                                     ReportPeriod period);

} // namespace tandivo::reports
