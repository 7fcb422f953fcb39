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
    // The heading of the party block ("Bill To", "Supplier").
    QString partyLabel;
    // The party's name first, then one line per further detail.
    QStringList partyLines;
    // Further facts shown beside the date, as label and value.
    QList<QPair<QString, QString>> meta;
    // The first column is the description; every other one is right-aligned.
    QStringList columns;
    // One list per line, one text per column.
    QList<QStringList> rows;
    QList<DocTotal> totals;
    // Absent or empty: no footer.
    std::optional<QString> footer;

    DocData(QString title, QString number, QDateTime date, QString partyLabel, QStringList partyLines,
            QList<QPair<QString, QString>> meta, QStringList columns, QList<QStringList> rows,
            QList<DocTotal> totals, std::optional<QString> footer = std::nullopt)
        : title(std::move(title)), number(std::move(number)), date(std::move(date)),
          partyLabel(std::move(partyLabel)), partyLines(std::move(partyLines)), meta(std::move(meta)),
          columns(std::move(columns)), rows(std::move(rows)), totals(std::move(totals)),
          footer(std::move(footer))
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
