// The rules behind the sales list, the document view and customer payments:
// which documents a tab or a search lists, the row marks, the status pill,
// which actions a document offers to which role, which documents still take
// a payment, and the checks of a payment amount.
#include "features/sales/document/document_actions.h"
#include "features/sales/list/sales_list_rules.h"

#include <QTest>

// Checks the sales rules as plain functions: documents are built in memory, passed to a rule, and
// the returned value is compared, with no screen or server involved. Most rules are tested from
// tables, where a slot ending in _data fills the rows and the slot of the same name runs once for
// each. Small helpers turn lists of orders and sets of action flags into lists of names, so a
// failed comparison reads easily. Declaring the order as a Qt meta type lets a table column hold a
// whole document.
Q_DECLARE_METATYPE(tandivo::SalesOrder)

using namespace tandivo;
using namespace tandivo::sales;

namespace {

// Builds a document with a balance of total minus paid; the defaults give 100 owed by a named
// customer. The id is the number in lower case. The creation time is fixed, because the row texts
// compare it as "2026-03-05 14:05".
SalesOrder doc(const QString &no, const QString &type, const QString &status, double total = 100,
               double paid = 0, bool customer = true)
{
    SalesOrder o;
    o.id = no.toLower();
    o.orderNo = no;
    o.type = type;
    o.status = status;
    o.total = total;
    o.amountPaid = paid;
    o.createdAt = QDateTime(QDate(2026, 3, 5), QTime(14, 5));
    // The customer's id and record are set together or not at all; without them the row reads
    // "Walk-in" and no payment can be received.
    if (customer) {
        o.customerId = QStringLiteral("c1");
        o.customer = Customer{};
        o.customer->id = QStringLiteral("c1");
        o.customer->name = QStringLiteral("Kwame Mensah");
    }
    return o;
}

// Keeps the order of the input, so comparisons check the sequence as well as the choice of
// documents.
QStringList numbers(const QList<SalesOrder> &orders)
{
    QStringList out;
    for (const SalesOrder &o : orders)
        out << o.orderNo;
    return out;
}

// The controls and menu entries shown, by their names.
QStringList shown(const DocumentActions &a)
{
    QStringList out;
    // The order of this table is the order the expected lists must follow. A flag that is not
    // listed here goes unnoticed by the tests, so a new action needs an entry.
    const std::pair<bool, const char *> all[] = {
        {a.convert, "convert"},
        {a.receivePayment, "receive"},
        {a.printSavePdf, "printPdf"},
        {a.print, "print"},
        {a.edit, "edit"},
        {a.more, "more"},
        {a.paymentLink, "link"},
        {a.emailReceipt, "receipt"},
        {a.cardPayment, "card"},
        {a.correct, "correct"},
        {a.remove, "delete"},
    };
    for (const auto &[on, name] : all)
        if (on)
            out << QLatin1String(name);
    return out;
}

// Seven documents of four types. INV-2 and INV-3 are the closed ones; the refunded INV-4 is not
// closed and stays listed. The rules keep this order.
const QList<SalesOrder> kMixed{
    doc("QUO-1", "QUOTATION", "DRAFT"),   doc("INV-1", "INVOICE", "CONFIRMED"),
    doc("INV-2", "INVOICE", "CANCELLED"), doc("REF-1", "REFUND", "CONFIRMED"),
    doc("INV-3", "INVOICE", "CORRECTED"), doc("LAY-1", "LAYBY", "PARTIALLY_PAID"),
    doc("INV-4", "INVOICE", "REFUNDED"),
};

} // namespace

class TestSalesRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void visibleDocuments_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<bool>("showClosed");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<int>("closed");
        // The closed count is 2 whether or not those documents are shown, so a toggle can name it
        // in both positions.
        QTest::newRow("invoices, closed hidden") << ""
                                                 << "INVOICE" << false << QStringList{"INV-1", "INV-4"} << 2;
        QTest::newRow("invoices, closed shown")
            << ""
            << "INVOICE" << true << QStringList{"INV-1", "INV-2", "INV-3", "INV-4"} << 2;
        QTest::newRow("quotations have none closed") << ""
                                                     << "QUOTATION" << false << QStringList{"QUO-1"} << 0;
        // A search lists every type the service sent, whatever the tab.
        QTest::newRow("search ignores the tab")
            << "1"
            << "QUOTATION" << false << QStringList{"QUO-1", "INV-1", "REF-1", "LAY-1", "INV-4"} << 2;
    }
    void visibleDocuments()
    {
        QFETCH(QString, search);
        QFETCH(QString, tab);
        QFETCH(bool, showClosed);
        QFETCH(QStringList, listed);
        QFETCH(int, closed);
        // Qualified because the test slot has the same name and would hide the function inside
        // this class.
        const VisibleDocuments v = sales::visibleDocuments(kMixed, search, tab, showClosed);
        QCOMPARE(numbers(v.orders), listed);
        QCOMPARE(v.closedCount, closed);
    }

    void rowTexts_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("customer");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<int>("mark");
        QTest::addColumn<QString>("details");
        // A status without a badge is written at the end of the details. In the rows below that
        // have a badge, the details leave the status out, so it is not shown twice.
        QTest::newRow("posted") << "CONFIRMED" << true << "" << int(RowMark::plain)
                                << "Kwame Mensah \u2022 2026-03-05 14:05 \u2022 CONFIRMED";
        QTest::newRow("walk-in") << "PAID" << false << "" << int(RowMark::plain)
                                 << "Walk-in \u2022 2026-03-05 14:05 \u2022 PAID";
        QTest::newRow("refunded") << "REFUNDED" << true << "REFUNDED" << int(RowMark::refunded)
                                  << "Kwame Mensah \u2022 2026-03-05 14:05";
        QTest::newRow("part refunded") << "PARTLY_REFUNDED" << true << "PART REFUNDED"
                                       << int(RowMark::refunded) << "Kwame Mensah \u2022 2026-03-05 14:05";
        QTest::newRow("cancelled") << "CANCELLED" << true << "CANCELLED" << int(RowMark::closed)
                                   << "Kwame Mensah \u2022 2026-03-05 14:05";
        QTest::newRow("corrected") << "CORRECTED" << true << "CORRECTED" << int(RowMark::closed)
                                   << "Kwame Mensah \u2022 2026-03-05 14:05";
    }
    void rowTexts()
    {
        QFETCH(QString, status);
        QFETCH(bool, customer);
        QFETCH(QString, badge);
        QFETCH(int, mark);
        QFETCH(QString, details);
        // Total and paid are fixed, since the expected texts vary with the status and the customer
        // alone.
        const SalesOrder o = doc("INV-9", "INVOICE", status, 100, 0, customer);
        QCOMPARE(badgeText(status), badge);
        QCOMPARE(int(rowMark(status)), mark);
        QCOMPARE(rowDetails(o), details);
    }

    // Two decimals, no thousands separator, and zero written out as an amount rather than left
    // blank.
    void amountsAlwaysInCedis()
    {
        QCOMPARE(listAmount(1234.5), "GHS 1234.50");
        QCOMPARE(listAmount(0), "GHS 0.00");
    }

    void statusPill_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tone");
        QTest::newRow("draft") << "DRAFT"
                               << "Draft" << int(PillTone::neutral);
        QTest::newRow("confirmed") << "CONFIRMED"
                                   << "Posted" << int(PillTone::warning);
        QTest::newRow("part paid") << "PARTIALLY_PAID"
                                   << "Partially Paid" << int(PillTone::warning);
        QTest::newRow("paid") << "PAID"
                              << "Paid" << int(PillTone::success);
        QTest::newRow("cancelled") << "CANCELLED"
                                   << "Cancelled" << int(PillTone::warning);
        // This status has no wording of its own: it is shown exactly as received, in the warning
        // tone.
        QTest::newRow("refunded as received") << "PARTLY_REFUNDED"
                                              << "PARTLY_REFUNDED" << int(PillTone::warning);
    }
    void statusPill()
    {
        QFETCH(QString, status);
        QFETCH(QString, text);
        QFETCH(int, tone);
        const StatusPill p = sales::statusPill(status);
        QCOMPARE(p.text, text);
        QCOMPARE(int(p.tone), tone);
    }

    // Type x status x role, with the balance and the customer that change the answer.
    void actions_data()
    {
        QTest::addColumn<SalesOrder>("order");
        QTest::addColumn<bool>("manager");
        QTest::addColumn<QStringList>("expected");
        // The quotation has 100 unpaid, yet it offers no payment action: a balance counts on
        // invoices and lay-bys, not here.
        const SalesOrder quote = doc("QUO-1", "QUOTATION", "DRAFT");
        QTest::newRow("quotation, cashier") << quote << false << QStringList{"convert", "print", "edit"};
        QTest::newRow("quotation, manager")
            << quote << true << QStringList{"convert", "print", "edit", "more", "delete"};
        // The balance is 100 - 40 = 60. In this table "receive" comes with "print", and invoices
        // that cannot receive a payment offer "printPdf" instead. "more" appears whenever at least
        // one of the entries listed after it does.
        const SalesOrder due = doc("INV-1", "INVOICE", "CONFIRMED", 100, 40);
        QTest::newRow("invoice due, cashier")
            << due << false << QStringList{"receive", "print", "more", "link", "receipt", "card"};
        QTest::newRow("invoice due, manager")
            << due << true
            << QStringList{"receive", "print", "more", "link", "receipt", "card", "correct", "delete"};
        // 100 - 99.999 leaves 0.001, which counts as paid, so the payment entries go. With nothing
        // left to put under it, a cashier's "more" goes too.
        QTest::newRow("balance exactly at the tolerance is settled")
            << doc("INV-2", "INVOICE", "PARTIALLY_PAID", 100, 99.999) << false << QStringList{"printPdf"};
        // Without a customer a payment cannot be received here, but the link, the receipt and the
        // card payment remain.
        QTest::newRow("due without a customer")
            << doc("INV-3", "INVOICE", "CONFIRMED", 100, 0, false) << false
            << QStringList{"printPdf", "more", "link", "receipt", "card"};
        QTest::newRow("paid, manager") << doc("INV-4", "INVOICE", "PAID", 100, 100) << true
                                       << QStringList{"printPdf", "more", "correct", "delete"};
        // Compared with the paid invoice above, the refund takes away "correct" and leaves
        // "delete" to the manager.
        QTest::newRow("refunded is not corrected") << doc("INV-5", "INVOICE", "REFUNDED", 100, 100) << true
                                                   << QStringList{"printPdf", "more", "delete"};
        // 50 is still owed, so the payment actions stay, while "correct" is gone as it is for a
        // full refund.
        QTest::newRow("part refunded with a balance still takes payment")
            << doc("INV-6", "INVOICE", "PARTLY_REFUNDED", 100, 50) << true
            << QStringList{"receive", "print", "more", "link", "receipt", "card", "delete"};
        // Closed documents take no payment whatever their balance.
        QTest::newRow("cancelled with a balance, manager")
            << doc("INV-7", "INVOICE", "CANCELLED", 100, 0) << true
            << QStringList{"printPdf", "more", "delete"};
        QTest::newRow("corrected with a balance, cashier")
            << doc("INV-8", "INVOICE", "CORRECTED", 100, 0) << false << QStringList{"printPdf"};
        QTest::newRow("lay-by due, cashier")
            << doc("LAY-1", "LAYBY", "PARTIALLY_PAID", 500, 100) << false
            << QStringList{"receive", "print", "more", "link", "receipt", "card"};
    }
    void actions()
    {
        QFETCH(SalesOrder, order);
        QFETCH(bool, manager);
        QFETCH(QStringList, expected);
        QCOMPARE(shown(documentActions(order, manager)), expected);
    }

    // Picks the documents that still take a payment and adds up their balances. The quotation and
    // the cancelled and corrected invoices are left out although each has 100 unpaid.
    void outstanding()
    {
        const QList<SalesOrder> orders{
            doc("QUO-1", "QUOTATION", "DRAFT", 100, 0),
            doc("INV-1", "INVOICE", "CONFIRMED", 100, 0),
            doc("INV-2", "INVOICE", "CANCELLED", 100, 0),
            doc("INV-3", "INVOICE", "CORRECTED", 100, 0),
            doc("INV-4", "INVOICE", "PARTIALLY_PAID", 50, 49.999),
            doc("INV-5", "INVOICE", "PARTIALLY_PAID", 50, 49.998),
            doc("INV-6", "INVOICE", "PARTLY_REFUNDED", 80, 30),
            doc("LAY-1", "LAYBY", "PARTIALLY_PAID", 500, 100),
        };
        const QList<SalesOrder> open = outstandingDocuments(orders);
        QCOMPARE(numbers(open), (QStringList{"INV-1", "INV-5", "INV-6", "LAY-1"}));
        // 100 + 0.002 + 50 + 400 = 550.002, which is written with two decimals as 550.00.
        QCOMPARE(listAmount(outstandingTotal(open)), "GHS 550.00");
        QCOMPARE(listAmount(outstandingTotal({})), "GHS 0.00");
    }

    void paymentAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("whole balance") << "100"
                                       << "";
        // The balance is 100 in all these rows, and 0.0005 over it is accepted. The amount sent is
        // rounded to cents separately, as the last table checks.
        QTest::newRow("within the tolerance") << "100.0005"
                                              << "";
        // Spaces around the number are ignored.
        QTest::newRow("part") << " 12.5 "
                              << "";
        QTest::newRow("a cent over") << "100.01"
                                     << "too much";
        QTest::newRow("zero") << "0"
                              << "Enter a valid amount";
        QTest::newRow("negative") << "-5"
                                  << "Enter a valid amount";
        QTest::newRow("letters") << "abc"
                                 << "Enter a valid amount";
        QTest::newRow("empty") << ""
                               << "Enter a valid amount";
        // Qt reads "nan" and "inf" as numbers, so a failed conversion does not catch them. NaN
        // also compares false with every limit, so it needs a check of its own.
        QTest::newRow("not a number") << "nan"
                                      << "Enter a valid amount";
        // Above zero, but it rounds to 0.00 in cents, so nothing would be paid.
        QTest::newRow("below a cent") << "0.004"
                                      << "Enter a valid amount";
        // Infinity is over the balance too, yet it must get the "valid amount" message, so that
        // check has to come before the comparison with the balance.
        QTest::newRow("endless") << "inf"
                                 << "Enter a valid amount";
    }
    void paymentAmount()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        // No value means the amount is accepted, shown here as an empty text. The message for an
        // amount over the balance is supplied by the caller.
        QCOMPARE(paymentAmountError(text, 100, QStringLiteral("too much")).value_or(QString()), error);
    }
    // What is sent is in cents: a tolerated hair over the balance or a third
    // decimal never reaches the document's balance.
    void paymentAmountSent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("sent");
        QTest::newRow("whole") << " 100 " << 100.0;
        // 100.0005 is 10000.05 cents, which rounds to 10000, so exactly the balance of 100 is
        // sent.
        QTest::newRow("within the tolerance") << "100.0005" << 100.0;
        // 12.125 has an exact binary form, so this is a true half: 1212.5 cents goes up to 1213.
        // The next row, 1212.4 cents, goes down to 1212.
        QTest::newRow("third decimal, half up") << "12.125" << 12.13;
        QTest::newRow("third decimal, down") << "12.124" << 12.12;
    }
    void paymentAmountSent()
    {
        QFETCH(QString, text);
        QFETCH(double, sent);
        QCOMPARE(paymentAmountOf(text), sent);
    }
};

QTEST_MAIN(TestSalesRules)
#include "tst_sales_rules.moc"
