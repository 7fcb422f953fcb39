#pragma once

// A field for an amount of money: reads "1,234.50" or "1234.5" on every
// machine, rounds to cents (halves away from zero) and shows "1,234.50".
//
//     auto *price = new ui::MoneyField(QStringLiteral("price"));
//     auto *field = new ui::FormField(price, QStringLiteral("price"), tr("Price"), this);
//     price->setValue(product.price);
//     std::optional<double> typed = price->value();   // none: empty or unreadable

#include "shared/ui/number_field.h"

namespace tandivo::ui {

class MoneyField : public NumberField
{
    Q_OBJECT
public:
    explicit MoneyField(const QString &objectName = QString(), QWidget *parent = nullptr);
};

} // namespace tandivo::ui
