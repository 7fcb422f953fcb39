/*
 * Tells whether an answer of a given kind is held, by testing that its pointer is not null.
 */
#include "features/reports/loading/held_answers.h"

namespace tandivo::reports {

bool HeldAnswers::holds(AnswerKind kind) const
{
    switch (kind) {
    case AnswerKind::analytics:
        return bool(analytics);
    case AnswerKind::invoiceDetail:
        return bool(invoiceDetail);
    case AnswerKind::invoices:
        return bool(invoices);
    case AnswerKind::salesPayments:
        return bool(salesPayments);
    case AnswerKind::expiring:
        return bool(expiring);
    case AnswerKind::receivables:
        return bool(receivables);
    case AnswerKind::integrity:
        return bool(integrity);
    }
    // The switch has no default, so a compiler can warn when a new kind lacks its case.
    return false;
}

} // namespace tandivo::reports
