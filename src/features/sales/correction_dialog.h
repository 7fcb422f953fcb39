#pragma once

// The question before a recorded document is corrected: what a correction
// does, the lines of the document that could not be rebuilt (they are left
// out of the new one), and the reason, trimmed, of 3 to 300 characters.
// "Correct it" does nothing while the reason is shorter.
//
//     std::optional<QString> reason = co_await askCorrectionReason(this, order.orderNo, dropped);
//
// Object names: "correctionDialog", "correctionReason", "correctionCount",
// "correctionDropped", "correctionCancel", "correctionAccept".

#include "data/models/sales_order.h"

#include <QCoro/QCoroTask>

#include <QDialog>
#include <QList>

#include <optional>

class QLineEdit;

namespace tandivo::sales {

class CorrectionDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int maxReason = 300;

    CorrectionDialog(QWidget *parent, const QString &orderNo, const QList<SalesOrderLine> &dropped);

    // The trimmed reason once accepted.
    QString reason() const;

private:
    void tryAccept();

    QLineEdit *m_reason;
};

// The reason, or none when the user gave up.
QCoro::Task<std::optional<QString>> askCorrectionReason(QWidget *parent, QString orderNo,
                                                        QList<SalesOrderLine> dropped);

} // namespace tandivo::sales
