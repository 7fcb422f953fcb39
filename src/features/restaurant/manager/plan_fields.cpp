/*
 * Parses the text of a number field and offers the same parse as a field rule, so message and
 * value cannot disagree.
 */
#include "features/restaurant/manager/plan_fields.h"

#include "core/json_convert.h"
#include "shared/ui/form_field.h"

namespace tandivo::restaurant {

std::optional<int> wholeNumberIn(const QString &text, int least, int most, int empty)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return empty;
    const QByteArray utf8 = trimmed.toUtf8();
    const std::optional<qint64> n = json::parseWhole(std::string_view(utf8.constData(), size_t(utf8.size())));
    // Compared in 64 bits before narrowing: 4294967297 cast first would pass as 1.
    if (!n || *n < least || *n > most)
        return std::nullopt;
    return int(*n);
}

void requireWholeNumber(ui::FormField *field, int least, int most, const QString &message)
{
    field->addRule([least, most, message](const QString &value) -> std::optional<QString> {
        // `least` merely makes a blank text count as valid; the number is dropped here.
        if (wholeNumberIn(value, least, most, least))
            return std::nullopt;
        return message;
    });
}

} // namespace tandivo::restaurant
