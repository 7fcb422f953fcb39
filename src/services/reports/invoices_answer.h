#pragma once

// The answer of "/reports/invoices": the sales documents of a period as the
// service lists them, each with its lines, and the totals over them. The
// invoices report shows it in its layouts; the detailed salesperson and
// customer reports group its invoices. Read as it arrives (reports_service.h);
// then only read, by any thread.
//
// Numbers are read leniently (0 when missing or unreadable), a missing list
// is empty, texts are the text form of what the answer holds ("" when
// missing), dates stay as sent (none for null or missing).

#include <boost/json/object.hpp>

#include <QList>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace tandivo::reports {

struct InvoiceLine
{
    QString sku;
    QString details;
    double qty = 0;
    double amount = 0;
    double cost = 0;
    double margin = 0;

    static InvoiceLine fromJson(const boost::json::object &o);
};

struct InvoiceRecord
{
    QString number;
    std::optional<QString> date;
    QString client;
    QString cashier;
    QString method;
    double amount = 0;
    double paid = 0;
    double due = 0;
    // The invoice's profit, an amount.
    double margin = 0;
    QList<InvoiceLine> lines;

    static InvoiceRecord fromJson(const boost::json::object &o);
};

struct InvoiceTotals
{
    // None when the answer gives no count.
    std::optional<QString> count;
    double amount = 0;
    double paid = 0;
    double due = 0;
    double tax = 0;
    double cost = 0;
    double margin = 0;
};

struct InvoicesAnswer
{
    QList<InvoiceRecord> invoices;
    InvoiceTotals totals;

    // How the answer is read as it arrives: its one long list, "invoices".
    static std::vector<std::vector<std::string>> listPaths() { return {{"invoices"}}; }
    void addListElement(int, const boost::json::object &element)
    {
        invoices.append(InvoiceRecord::fromJson(element));
    }
    // The answer's members other than "invoices". Throws json::FormatError
    // when "totals" is there but is not an object.
    void addRest(const boost::json::object &rest);
    static InvoicesAnswer fromJson(const boost::json::object &answer);
};

} // namespace tandivo::reports
