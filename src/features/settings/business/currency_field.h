#pragma once

// The business currency: a read-only field with a drop-down arrow that
// opens the currency search sheet ("Select currency"). A picked code
// replaces the text; closing the sheet changes nothing.

#include "shared/pickers/list_pick_field.h"

namespace tandivo::settings {

class CurrencyField : public ListPickField
{
    Q_OBJECT
public:
    explicit CurrencyField(QWidget *parent = nullptr);
};

} // namespace tandivo::settings
