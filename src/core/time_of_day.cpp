#include "core/time_of_day.h"

#include <QLocale>
#include <QRegularExpression>

namespace tandivo {

QString timeOfDayFormat()
{
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    // Some locales put seconds even in their short form.
    static const QRegularExpression seconds(QStringLiteral("[:.]ss?"));
    format.remove(seconds);
    return format.trimmed();
}

QString timeOfDayText(QTime time)
{
    if (!time.isValid())
        return QString();
    return QLocale().toString(time, timeOfDayFormat());
}

} // namespace tandivo
