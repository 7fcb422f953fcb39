#pragma once

#include <QString>

namespace tandivo {

// One entry of the search sheet (showSearchPicker): what it returns when
// picked, and what its row shows.
struct PickOption
{
    QString value;
    QString label;

    friend bool operator==(const PickOption &, const PickOption &) = default;
};

} // namespace tandivo
