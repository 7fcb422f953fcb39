#pragma once

// The cash book as the service answers it: books with the totals it worked
// out, entries of money in, out or moved to another book, and two-level
// categories. Read-only records: what is sent back is built by cash_bodies.h.
//
//     const QList<CashBook> books = cashBooksOf(answer);   // FormatError on a non-object element
//     label->setText(format::signedMoney(settings.currency, entry.amount));   // core/format.h

#include "core/json.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QString>

#include <optional>
#include <utility>

namespace tandivo::cash {

// Any JSON value read as a number: numbers and plain decimal text (exponents
// allowed, no grouping); 0 for null, text that does not read, booleans and
// magnitudes beyond json::largestNumber.
double cashNumber(const json::bj::value *v);

struct CashBook
{
    std::optional<QString> id; // none when the service sent none: such a book is never put in a path
    QString name;
    std::optional<QString> purpose;
    double openingBalance = 0;
    std::optional<QString> currency; // none when the service sent none
    bool archived = false;
    double totalIn = 0;
    double totalOut = 0;
    double totalMoved = 0;
    double balance = 0;

    static CashBook fromJson(const json::bj::object &o);
};

struct CashEntry
{
    std::optional<QString> id; // none when the service sent none: the row offers no change
    QString bookId;
    std::optional<QString> bookName;
    // Local time; none when the service's text did not read (shown "date unknown").
    std::optional<QDateTime> date;
    // The date exactly as it came (null when absent): an edit of an entry
    // whose date did not read sends it back unchanged, never "now".
    json::bj::value dateAsSent;
    QString type;
    double amount = 0;
    std::optional<QString> categoryName;
    std::optional<QString> subCategoryName;
    std::optional<QString> categoryId;
    std::optional<QString> subCategoryId;
    QString mode = QStringLiteral("cash");
    std::optional<QString> party;
    std::optional<QString> note;
    std::optional<QString> reference;
    std::optional<QDateTime> correctedAt;
    std::optional<QString> reversesId;
    // The book a transfer went to, when the service says; an edit keeps it.
    std::optional<QString> transferBookId;

    bool isIn() const { return type == u"IN"; }
    bool isTransfer() const { return type == u"TRANSFER"; }
    // An expense never corrected and no reversal may be corrected.
    bool canCorrect() const { return type == u"OUT" && !correctedAt && !reversesId; }

    static CashEntry fromJson(const json::bj::object &o);
};

struct CashCategory
{
    std::optional<QString> id;
    QString name;
    QString kind = QStringLiteral("BOTH");
    std::optional<QString> parentId;
    std::optional<QString> bookId;
    QList<CashCategory> children;

    bool appliesTo(const QString &type) const { return kind == u"BOTH" || kind == type; }

    static CashCategory fromJson(const json::bj::object &o);
};

// The top-level categories as the entry sheet offers them for an entry of
// `type`: those that apply to it first, then the others, each group in the
// service's order.
struct CategoryChoice
{
    CashCategory category;
    bool relevant = true;
};
QList<CategoryChoice> categoryChoices(const QList<CashCategory> &categories, const QString &type);
// The second line of a category offered among the others: "Usually for
// money in" for kind "IN", "Usually for money out" for any other kind.
QString otherKindLine(const CashCategory &category);

// A list answer read element by element; FormatError when the answer is no
// list or an element is no object.
QList<CashBook> cashBooksOf(const json::bj::value &answer);
QList<CashEntry> cashEntriesOf(const json::bj::value &answer);
QList<CashCategory> cashCategoriesOf(const json::bj::value &answer);

// The payment modes in the order offered: stored value and label.
const QList<std::pair<QString, QString>> &cashModeLabels();
// The label of a mode; an unknown mode as it is.
QString cashModeLabel(const QString &mode);

// The code a book's amounts are shown with: its own currency when it names
// one other than the business's, else the business currency.
QString bookCurrency(const CashBook &book, const QString &businessCurrency);

// What the cash on hand of several books adds up to in the business
// currency. A book in another currency is left out and counted apart.
struct CashOnHand
{
    double total = 0;
    int booksLeftOut = 0;
    QStringList currenciesLeftOut; // each once, in the order met
};
CashOnHand cashOnHand(const QList<CashBook> &books, const QString &businessCurrency);
// "1 book in USD not counted", "2 books in USD, EUR not counted"; empty when none.
QString leftOutText(const CashOnHand &onHand);

} // namespace tandivo::cash
