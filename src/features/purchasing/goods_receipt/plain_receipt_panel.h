#pragma once

// The goods receipt's plain mode: stock received from a supplier with no
// order behind it. "From an order" asks for one of the open orders (the form
// takes it in); posting sends the form to "/purchases/receive", queued when
// no answer comes. While an order or a correction holds the form, the
// currency and rate the plain receipt had are kept here and given back when
// that mode ends.
//
// Object names: "fromOrder".

#include "features/purchasing/goods_receipt/receipt_mode_panel.h"
#include "features/purchasing/goods_receipt/receipt_postings.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <utility>

namespace tandivo {
class AppScope;
}

namespace tandivo::purchasing {

class PlainReceiptPanel : public ReceiptModePanel
{
    Q_OBJECT
public:
    PlainReceiptPanel(AppScope &scope, QWidget *parent);

    Heading heading() const override;

    QCoro::Task<QString> send(GoodsReceipt receipt) { return m_posting.send(std::move(receipt)); }

    // Another mode puts its own currency and rate on the form: these come back after it.
    void keepTerms(QString currency, double fxRate) { m_terms = std::pair(std::move(currency), fxRate); }
    // What was kept, once.
    std::optional<std::pair<QString, double>> takeTerms() { return std::exchange(m_terms, std::nullopt); }

Q_SIGNALS:
    // "From an order" was pressed.
    void orderAsked();

private:
    PlainReceiptPosting m_posting;
    std::optional<std::pair<QString, double>> m_terms;
};

} // namespace tandivo::purchasing
