#pragma once

// A field for a quantity: reads "1,250.5" or "2" on every machine, keeps
// three decimals (halves away from zero, as roundQty) and shows "1250.5".
//
//     auto *qty = new ui::QuantityField(QStringLiteral("quantity"));
//     new ui::FormField(qty, QStringLiteral("quantity"), tr("Quantity"), this);
//     qty->setValue(line.quantity);

#include "shared/ui/number_field.h"

namespace tandivo::ui {

class QuantityField : public NumberField
{
    Q_OBJECT
public:
    explicit QuantityField(const QString &objectName = QString(), QWidget *parent = nullptr);
};

} // namespace tandivo::ui
