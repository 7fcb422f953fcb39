#pragma once

// The small dialogs of the entry sheet: the reason of a correction and the
// name of a category made on the spot.

#include <QCoro/QCoroTask>

#include <QString>

#include <optional>

class QWidget;

namespace tandivo::cash {

// "Correct this expense": the trimmed reason (3 to 300 characters), none
// when cancelled or dismissed. Fewer than 3 characters keep it open. With a
// `kept` reason (a try whose answer was lost) that reason shows locked: the
// retry sends what was sent.
QCoro::Task<std::optional<QString>> askCorrectionReason(QWidget *parent,
                                                        std::optional<QString> kept = std::nullopt);

// "New category" or "New sub-category in <parent>": the trimmed name, none
// when cancelled, dismissed or left blank.
QCoro::Task<std::optional<QString>> askCategoryName(QWidget *parent, std::optional<QString> parentName);

} // namespace tandivo::cash
