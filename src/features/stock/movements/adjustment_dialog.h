#pragma once

// "Stock Adjustment": a correction up or down, waste or expiry of one
// product (or variant) at one branch, sent when "Save" is pressed while the
// dialog shows busy: straight to the service, else kept in the outbox. A
// refusal keeps the dialog open with what was typed; pressing "Save" again
// without a change sends the same adjustment again (the same clientUuid),
// so the service takes it once.
//
// Object names: "adjustmentDialog", "adjustBranch", "adjustType",
// "adjustQuantity", "adjustReason", the product choice's, "cancelAdjustment",
// "saveAdjustment".

#include "services/catalog/product_list.h"
#include "services/stock/stock_service.h"
#include "shared/ui/dialog_frame.h"

#include <optional>
#include <utility>

class QComboBox;

namespace tandivo::ui {
class FormField;
}

namespace tandivo::stock {

class StockProductChoice;

class AdjustmentDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    AdjustmentDialog(QWidget *parent, StockService service, const QList<Branch> &branches,
                     catalog::ProductList products);

    // How the accepted adjustment went.
    Submitted outcome() const { return m_outcome; }
    // The adjustment as the fields read now; none while one of them does not read.
    std::optional<AdjustmentDraft> draft() const;

private:
    bool check();
    QCoro::Task<> submit();

    StockService m_service;
    QComboBox *m_branch;
    StockProductChoice *m_product;
    QComboBox *m_type;
    ui::FormField *m_quantity;
    ui::FormField *m_reason;
    ActionKey m_key;
    Submitted m_outcome = Submitted::sent;
};

} // namespace tandivo::stock
