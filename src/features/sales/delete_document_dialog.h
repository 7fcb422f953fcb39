#pragma once

// Asking why a document is deleted. Answers the trimmed reason after
// "Delete", none after "Keep it" or any other close; the caller checks its
// length. Object names: "deleteDialog", "deleteReason", "deleteKeep", "deleteConfirm".

#include <QCoro/QCoroTask>

#include <QDialog>

#include <optional>

namespace tandivo::sales {

class DeleteDocumentDialog : public QDialog
{
    Q_OBJECT
public:
    DeleteDocumentDialog(QWidget *parent, const QString &orderNo);
};

QCoro::Task<std::optional<QString>> askDeletionReason(QWidget *parent, QString orderNo);

} // namespace tandivo::sales
