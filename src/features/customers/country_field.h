#pragma once

// The country of a form: read-only, changed only by picking from the list of
// countries ("Select country"); a click, Space, Enter, Down or F4 opens the
// list, and closing it without a pick keeps the country.

#include "shared/pickers/list_pick_field.h"

namespace tandivo::customers {

class CountryField : public ListPickField
{
    Q_OBJECT
public:
    explicit CountryField(QWidget *parent = nullptr);
};

} // namespace tandivo::customers
