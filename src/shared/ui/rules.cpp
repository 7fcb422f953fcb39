/*
 * Makes closures that check one field value and return the caller's message or nothing. Apart from
 * required, the rules let an empty value pass, so a mandatory field needs required beside its
 * format rule.
 */
#include "shared/ui/rules.h"

#include <QRegularExpression>

namespace tandivo::ui::rules {

Rule required(QString message)
{
    return [message](const QString &v) -> std::optional<QString> {
        if (v.trimmed().isEmpty())
            return message;
        return std::nullopt;
    };
}

Rule email(QString message)
{
    return matches(QRegularExpression(QStringLiteral(R"([^@\s]+@[^@\s]+\.[^@\s]+)")), std::move(message));
}

Rule minLength(int length, QString message)
{
    return [length, message](const QString &v) -> std::optional<QString> {
        // The length is untrimmed: with a limit of 3, "ab" fails but "ab " passes.
        if (!v.isEmpty() && v.size() < length)
            return message;
        return std::nullopt;
    };
}

Rule maxLength(int length, QString message)
{
    return [length, message](const QString &v) -> std::optional<QString> {
        if (v.size() > length)
            return message;
        return std::nullopt;
    };
}

Rule matches(const QRegularExpression &pattern, QString message)
{
    // Anchoring makes a partial hit fail: digits alone must not accept "12a". The options are
    // passed separately, as anchoredPattern handles only the text.
    const QRegularExpression whole(QRegularExpression::anchoredPattern(pattern.pattern()),
                                   pattern.patternOptions());
    return [whole, message](const QString &v) -> std::optional<QString> {
        const QString t = v.trimmed();
        if (!t.isEmpty() && !whole.match(t).hasMatch())
            return message;
        return std::nullopt;
    };
}

} // namespace tandivo::ui::rules
