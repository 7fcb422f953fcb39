/*
 * Turns numbers, dates and codes into the texts of report cells. Each number cell made from a
 * double passes the same value to its text function and to the cell, so a change of format belongs
 * in the text function and reaches both plain texts and cells. Words for codes are translated at
 * each call.
 */
#include "features/reports/blocks/report_formats.h"

#include "core/format.h"
#include "core/money.h"

#include <QCoreApplication>
#include <QDateTime>

namespace tandivo::reports {

QString wholeMoney(const QString &currency, double x)
{
    return currency + QLatin1Char(' ') + format::grouped(x, 0);
}

QString money2(const QString &currency, double x)
{
    return currency + QLatin1Char(' ') + format::grouped(x, 2);
}

QString plainAmount(double x)
{
    return format::grouped(x, 2);
}

QString wholeQuantity(double x)
{
    return format::fixed(x, 0);
}

QString percentText(double x, int decimals)
{
    // `x` is a percentage already, not a fraction: 0.25 gives "0.3%", not "25.0%".
    return format::fixed(x, decimals) + QLatin1Char('%');
}

QString reportDate(const std::optional<QString> &value)
{
    if (!value)
        return QStringLiteral("\u2014");
    const QString text = value->trimmed();
    const QString shown = QStringLiteral("dd/MM/yyyy");
    // The length of 10 confines this branch to a bare date; a text with a time goes on below,
    // where its zone can move the day.
    if (const QDate day = QDate::fromString(text, Qt::ISODate); day.isValid() && text.size() == 10)
        return day.toString(shown);
    // "2024-03-05T23:30:00-02:00" is 01:30 UTC on the next day and gives "06/03/2024"; without the
    // "-02:00" it gives "05/03/2024". A text that fails to parse goes back as received, outer
    // spaces included.
    const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid())
        return *value;
    // With a zone: the day in UTC; without one, the day as written.
    return (at.timeSpec() == Qt::LocalTime ? at.date() : at.toUTC().date()).toString(shown);
}

QString documentTypeWords(const QString &code)
{
    // Codes match by exact case: "invoice" would come back as it is.
    if (code == u"INVOICE")
        return QCoreApplication::translate("ReportFormats", "Invoices");
    if (code == u"LAYBY")
        return QCoreApplication::translate("ReportFormats", "Layby");
    if (code == u"REFUND")
        return QCoreApplication::translate("ReportFormats", "Refunds");
    if (code == u"QUOTATION")
        return QCoreApplication::translate("ReportFormats", "Quotations");
    return code;
}

QString paymentMethodWords(const QString &code)
{
    if (code == u"cash")
        return QCoreApplication::translate("ReportFormats", "Cash");
    if (code == u"card")
        return QCoreApplication::translate("ReportFormats", "Card");
    if (code == u"mobile_money")
        return QCoreApplication::translate("ReportFormats", "Mobile Money");
    if (code == u"bank")
        return QCoreApplication::translate("ReportFormats", "Bank Transfer");
    if (code == u"cheque")
        return QCoreApplication::translate("ReportFormats", "Cheque");
    if (code.isEmpty())
        return QCoreApplication::translate("ReportFormats", "Other");
    // Only the first letter changes: "store_credit" gives "Store_credit".
    return code.left(1).toUpper() + code.mid(1);
}

ui::BlockCell textCell(QString text)
{
    return {std::move(text), std::nullopt};
}

ui::BlockCell wholeMoneyCell(const QString &currency, double x)
{
    return ui::numberCell(x, wholeMoney(currency, x));
}

ui::BlockCell money2Cell(const QString &currency, double x)
{
    return ui::numberCell(x, money2(currency, x));
}

ui::BlockCell plainAmountCell(double x)
{
    return ui::numberCell(x, plainAmount(x));
}

ui::BlockCell wholeQuantityCell(double x)
{
    return ui::numberCell(x, wholeQuantity(x));
}

ui::BlockCell percentCell(double x, int decimals)
{
    return ui::numberCell(x, percentText(x, decimals));
}

ui::BlockCell countCell(const AnswerCount &count)
{
    // Shows the text that came with the count instead of formatting the value anew.
    return ui::numberCell(count.value, count.text);
}

ui::BlockCell countCell(qsizetype count)
{
    return ui::numberCell(double(count), QString::number(count));
}

} // namespace tandivo::reports
