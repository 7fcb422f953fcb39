/*
 * Sorts typed text into empty, readable or unreadable, trimming first so that spaces alone count
 * as empty.
 */
#include "features/shifts/dialogs/typed_amount.h"

#include "shared/ui/number_text.h"

namespace tandivo::shifts {

TypedAmount typedAmount(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {true, std::nullopt};
    return {false, ui::readNumber(trimmed)};
}

} // namespace tandivo::shifts
