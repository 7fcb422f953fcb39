#pragma once

// The question before a recorded document is corrected: what a correction
// does, the lines of the document that could not be rebuilt (they are left
// out of the new one), and the reason, trimmed, of 3 to 300 characters.
// "Correct it" does nothing while the reason is shorter.
//
//     std::optional<QString> reason = co_await askCorrectionReason(this, order.orderNo, dropped);
//
// Object names: "correctionDialog", "correctionMessage", "correctionReason",
// "correctionCount", "correctionDropped", "correctionCancel", "correctionAccept".

#include "data/models/sales_order.h"

#include <QCoro/QCoroTask>

#include <QList>

#include <optional>

namespace tandivo::sales {

// The reason, or none when the user gave up.
QCoro::Task<std::optional<QString>> askCorrectionReason(QWidget *parent, QString orderNo,
                                                        QList<SalesOrderLine> dropped);

} // namespace tandivo::sales
