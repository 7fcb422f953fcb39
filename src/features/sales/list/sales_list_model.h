#pragma once

// The sales list's rows: number, badge, customer and time, amount. Closed
// documents read grey with a struck-through amount, refunded ones dark red.
// Cells are worked out only when painted.

#include "data/models/sales_order.h"
#include "shared/ui/record_model.h"

namespace tandivo::sales {

class SalesListModel : public ui::RecordModel<SalesOrder>
{
public:
    enum Column { number, badge, details, amount };

    explicit SalesListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

} // namespace tandivo::sales
