#pragma once

// A field for a plain decimal rate (loyalty points): read as typed, not
// rounded, shown as "1.0" or "2.5". Negative values are refused; text that
// does not read is named on its form field and never taken as a number.

#include "shared/ui/number_field.h"

namespace tandivo::settings {

class DecimalField : public ui::NumberField
{
    Q_OBJECT
public:
    explicit DecimalField(const QString &objectName = QString(), QWidget *parent = nullptr);
};

} // namespace tandivo::settings
