#pragma once

// "Stock Movement": a transfer of one product (or variant) to a branch,
// from another branch or from outside (no source), created in transit when
// "Create" is pressed while the dialog shows busy. It needs the line: a
// movement is never queued. A failure keeps the dialog open with what was
// typed; pressing "Create" again without a change sends the same movement
// (the same clientUuid), so a movement whose answer was lost is not made twice.
//
// Object names: "movementDialog", "moveFrom", "moveTo", "moveQuantity",
// "moveReference", the product choice's, "cancelMovement", "createMovement".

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

class MovementDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    MovementDialog(QWidget *parent, StockService service, const QList<Branch> &branches,
                   catalog::ProductList products);

    std::optional<MovementDraft> draft() const;

Q_SIGNALS:
    // The service took the movement; `received`: at its destination already.
    void created(bool received);

private:
    bool check();
    QCoro::Task<> submit();

    StockService m_service;
    QComboBox *m_from;
    QComboBox *m_to;
    ui::FormField *m_toField;
    StockProductChoice *m_product;
    ui::FormField *m_quantity;
    ui::FormField *m_reference;
    ActionKey m_key;
};

} // namespace tandivo::stock
