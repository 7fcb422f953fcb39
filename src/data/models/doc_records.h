#pragma once

// Printable content handed from the screens that make a document to the
// renderers that lay it out. Every text is already formatted for print; the
// records compute nothing.

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace tandivo {

// One row of a document's totals block.
struct DocTotal
{
    QString label;
    QString value;
    bool bold = false;

    DocTotal(QString label, QString value, bool bold)
        : label(std::move(label)), value(std::move(value)), bold(bold)
    {}
    bool operator==(const DocTotal &) const = default;
};

// One A4 document (an invoice, a quotation, a goods receipt).
struct DocData
{
    QString title;
    QString number;
    QDateTime date;
    QString partyHeading;
    QStringList partyLines;
    QList<QPair<QString, QString>> details;
    QStringList columns;
    QList<QStringList> rows;
    QList<DocTotal> totals;
    std::optional<QString> footer;

    DocData(QString title, QString number, QDateTime date, QString partyHeading, QStringList partyLines,
            QList<QPair<QString, QString>> details, QStringList columns, QList<QStringList> rows,
            QList<DocTotal> totals, std::optional<QString> footer = std::nullopt)
        : title(std::move(title)), number(std::move(number)), date(std::move(date)),
          partyHeading(std::move(partyHeading)), partyLines(std::move(partyLines)),
          details(std::move(details)), columns(std::move(columns)), rows(std::move(rows)),
          totals(std::move(totals)), footer(std::move(footer))
    {}
};

// One line of a till receipt.
struct ReceiptLine
{
    QString description;
    double quantity;
    double unitPrice;
    double lineTotal;
    double taxRate;

    ReceiptLine(QString description, double quantity, double unitPrice, double lineTotal, double taxRate)
        : description(std::move(description)), quantity(quantity), unitPrice(unitPrice), lineTotal(lineTotal),
          taxRate(taxRate)
    {}
    bool operator==(const ReceiptLine &) const = default;
};

} // namespace tandivo
