#pragma once

// The answers of the reports that have a request of their own besides the
// invoices (invoices_answer.h): the sales payments of a period, the batches
// expiring within a window, who owes what by age, and the findings of the
// integrity check. Read once per load (reports_service.h), then only read.
//
// Numbers are read leniently (JSON numbers or numeric text; 0 when missing
// or unreadable), a missing list is empty, texts are the text form of what
// the answer holds ("" when missing), dates stay as sent (none for null or
// missing).

#include <boost/json/object.hpp>

#include <QList>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace tandivo::reports {

struct SettledDocument
{
    QString orderNo;
    std::optional<QString> date;
    double amount = 0;
};

struct SalesPayment
{
    QString customer;
    QString staff;
    std::optional<QString> date;
    QString method;
    double amount = 0;
    QString source;
    QList<SettledDocument> invoices;

    static SalesPayment fromJson(const boost::json::object &o);
};

struct SalesPaymentsAnswer
{
    QList<SalesPayment> payments;
    std::optional<QString> count; // of "totals"; none when not given
    double amount = 0;            // of "totals"
    struct Method
    {
        QString method;
        double amount = 0;
    };
    QList<Method> byMethod;

    static std::vector<std::vector<std::string>> listPaths() { return {{"payments"}}; }
    void addListElement(int, const boost::json::object &element)
    {
        payments.append(SalesPayment::fromJson(element));
    }
    void addRest(const boost::json::object &rest);
};

// A batch of "/stock/batches".
struct ExpiringBatch
{
    QString productName;
    QString sku;
    QString batchNo;
    std::optional<QString> expiry;
    // Only the JSON value true: a text "true" is not.
    bool expired = false;
    double qtyRemaining = 0;
    double value = 0;

    static ExpiringBatch fromJson(const boost::json::object &o);
};

// Amounts by age: "current" (0-30 days), "d30", "d60", "d90", "older", "total".
struct AgeAmounts
{
    double current = 0;
    double d30 = 0;
    double d60 = 0;
    double d90 = 0;
    double older = 0;
    double total = 0;

    static AgeAmounts fromJson(const boost::json::object &o);
};

struct ReceivableRow
{
    QString name;
    QString invoices;
    AgeAmounts amounts;
    QString oldestDays;

    static ReceivableRow fromJson(const boost::json::object &o);
};

struct ReceivablesAnswer
{
    QList<ReceivableRow> rows;
    AgeAmounts totals;

    static std::vector<std::vector<std::string>> listPaths() { return {{"rows"}}; }
    void addListElement(int, const boost::json::object &element)
    {
        rows.append(ReceivableRow::fromJson(element));
    }
    void addRest(const boost::json::object &rest);
};

struct IntegrityFinding
{
    QString severity;
    QString what;
    QString where;
    QString detail;

    static IntegrityFinding fromJson(const boost::json::object &o);
};

struct IntegrityAnswer
{
    QList<IntegrityFinding> findings;

    static std::vector<std::vector<std::string>> listPaths() { return {{"findings"}}; }
    void addListElement(int, const boost::json::object &element)
    {
        findings.append(IntegrityFinding::fromJson(element));
    }
    void addRest(const boost::json::object &) {}
};

} // namespace tandivo::reports
