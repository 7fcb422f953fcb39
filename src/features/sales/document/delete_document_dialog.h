#pragma once

// Asking why a document is deleted. Answers the trimmed reason after
// "Delete", none after "Keep it" or any other close; the caller checks its
// length. Object names: "deleteDialog", "deleteReason", "deleteCount",
// "deleteKeep", "deleteConfirm".

#include <QCoro/QCoroTask>

#include <QString>

#include <optional>

class QWidget;

namespace tandivo::sales {

QCoro::Task<std::optional<QString>> askDeletionReason(QWidget *parent, QString orderNo);

} // namespace tandivo::sales
