#pragma once

// The transport of one receipt line: a fixed amount for the whole line that
// replaces its share of the delivery's carriage by value, with what one unit
// then lands at. "Save" with an empty, unreadable or negative amount, and
// "Clear", give the line back its share by value.
//
//     std::optional<TransportAnswer> a = co_await askLineTransport(this, line, "GHS");
//     if (a) model->setTransport(row, a->amount);

#include "services/purchasing/goods_receipt.h"
#include "shared/ui/dialog_frame.h"

#include <QCoro/QCoroTask>

#include <optional>

class QLabel;
class QLineEdit;

namespace tandivo::purchasing {

struct TransportAnswer
{
    std::optional<double> amount; // none: the share by value
};

class LineTransportDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    LineTransportDialog(QWidget *parent, ReceiptLine line, QString currency);
    TransportAnswer answer() const;
    // The preview under the field for a typed text.
    static QString preview(const ReceiptLine &line, const QString &currency, const QString &typed);

private:
    ReceiptLine m_line;
    QString m_currency;
    QLineEdit *m_amount;
    QLabel *m_preview;
    bool m_cleared = false;
};

QCoro::Task<std::optional<TransportAnswer>> askLineTransport(QWidget *parent, ReceiptLine line, QString currency);

} // namespace tandivo::purchasing
