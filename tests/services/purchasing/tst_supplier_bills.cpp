// A supplier's bills as the purchasing screen reads and pays them: records
// read leniently, the owed-bill and history rows, the checks of a bill
// payment and a settlement (more than is owed refused), the settlement's
// report, the view's actions by status, replacement, role and payment, the
// supplier body, one return line per product, and the correction reason.
#include "services/purchasing/payment_methods.h"
#include "services/purchasing/purchase_history.h"
#include "services/purchasing/purchase_return.h"
#include "services/purchasing/purchasing_service.h"
#include "services/purchasing/supplier_payments.h"

#include "core/json.h"
#include "core/json_writer.h"

#include <QTest>
#include <QTimeZone>

#include <variant>

using namespace tandivo;
using namespace tandivo::purchasing;

namespace {

// Reads the text as an answer from the server would be read, so nulls and numbers sent as texts
// are covered here too.
PurchaseRecord record(const char *json)
{
    return PurchaseRecord::fromJson(json::parse(QByteArray(json)));
}

} // namespace

// The tests share no state: every slot builds its own records from JSON or plain values. Data rows
// use an empty problem text to mean "accepted", so one comparison covers both outcomes.
class TestSupplierBills : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordsReadLeniently()
    {
        const PurchaseRecord r = record(R"({"id":7,"purchaseNo":"PUR-1","total":"100.5","amountPaid":"x",
            "balance":null,"supplier":null,"reference":null,
            "movements":[{"productId":"p","product":null,"quantity":"2.5","unitCost":null},5]})");
        QCOMPARE(r.id, QStringLiteral("7"));
        QCOMPARE(r.total, 100.5);
        QCOMPARE(r.amountPaid, 0.0);
        // A null balance is kept as unknown. Reading it as 0 would show an unpaid bill as settled.
        QVERIFY(!r.balance);
        // With no balance given, the bill owes total less paid. The unreadable "x" counts as 0
        // paid: 100.5 - 0 = 100.5.
        QCOMPARE(r.billBalance(), 100.5);
        QCOMPARE(r.supplierName, QString());
        QVERIFY(!r.reference);
        // The 5 in the list is no object and is dropped.
        QCOMPARE(r.movements.size(), 1);
        QCOMPARE(r.movements[0].name(), QStringLiteral("Product"));
        QCOMPARE(r.movements[0].quantity, 2.5);
        // The cost stays unknown instead of becoming 0, so the view can show a dash for it.
        QVERIFY(!r.movements[0].unitCost);
        QCOMPARE(record(R"({"movements":null})").movements.size(), 0);
    }

    void owedBillRows_data()
    {
        QTest::addColumn<QString>("bill");
        QTest::addColumn<int>("hoursOld");
        QTest::addColumn<bool>("partPaid");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("due");
        // Ages are counted in full 24 hours. 20 hours after 23:30 it is already the next day on
        // the calendar, yet no "(… days)" is shown.
        QTest::newRow("unpaid, 20 hours old")
            << R"({"purchaseNo":"PUR-1","total":100,"balance":100})" << 20 << false << "PUR-1"
            << "2026-03-01 • Total GHS 100.00 · Paid GHS 0.00" << "GHS 100.00";
        // 36 hours make one full day. What was paid is worked out from the balance, 100 - 60 = 40,
        // as the record has no amountPaid.
        QTest::newRow("part paid, 36 hours old: one day")
            << R"({"purchaseNo":"PUR-2","reference":"INV-9","total":100,"balance":60})" << 36 << true
            << "PUR-2 • INV-9" << "2026-03-01 (1 days) • Total GHS 100.00 · Paid GHS 40.00" << "GHS 60.00";
        // 100 - 99.996 = 0.004, less than half a cent, so the row is not marked part paid. Both
        // figures round to what an unpaid bill would show.
        QTest::newRow("paid within half a cent counts unpaid")
            << R"({"purchaseNo":"PUR-3","total":100,"balance":99.996})" << 0 << false << "PUR-3"
            << "2026-03-01 • Total GHS 100.00 · Paid GHS 0.00" << "GHS 100.00";
        // No balance here, so the due is 500 - 200 = 300. This is also the row without a date,
        // which is why the subtitle begins with the separator.
        QTest::newRow("no balance: total less paid")
            << R"({"purchaseNo":"PUR-4","total":500,"amountPaid":200})" << 0 << true << "PUR-4"
            << " • Total GHS 500.00 · Paid GHS 200.00" << "GHS 300.00";
        // The rate of 12.5 in the record is not applied: the row shows what the supplier billed.
        QTest::newRow("a bill in USD is in USD")
            << R"({"purchaseNo":"PUR-5","total":40,"balance":40,"currency":"USD","fxRate":12.5})" << 0 << false
            << "PUR-5" << "2026-03-01 • Total USD 40.00 · Paid USD 0.00" << "USD 40.00";
    }
    void owedBillRows()
    {
        QFETCH(QString, bill);
        QFETCH(int, hoursOld);
        QFETCH(bool, partPaid);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, due);
        const QDateTime created(QDate(2026, 3, 1), QTime(23, 30), Qt::UTC);
        PurchaseRecord r = PurchaseRecord::fromJson(json::parse(bill.toUtf8()));
        // Picks out by its number the one row that has no date. A new row whose bill text contains
        // PUR-4 would lose its date as well.
        if (bill.contains(u"PUR-4"))
            r.createdAt.clear();
        else
            r.createdAt = created.toString(Qt::ISODateWithMs);
        // The present moment is made from the creation time plus the row's hours, so the age does
        // not depend on the day the test runs.
        const OwedBillRow row = owedBillRow(r, QStringLiteral("GHS"), created.addSecs(hoursOld * 3600));
        QCOMPARE(row.partPaid, partPaid);
        QCOMPARE(row.title, title);
        QCOMPARE(row.subtitle, subtitle);
        QCOMPARE(row.due, due);
    }

    // Owed in one currency: the business's when a bill is in it, else the
    // first bill's; the others are left out and named; credit only in it.
    void owedIsCountedInOneCurrency_data()
    {
        QTest::addColumn<QString>("bills");
        QTest::addColumn<QString>("payments");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<double>("total");
        QTest::addColumn<int>("counted");
        QTest::addColumn<double>("payable");
        QTest::addColumn<QString>("leftOut");
        // A bill that names no currency is in the business's own: 100 + 50.5 = 150.5 over two
        // bills. The 40 dollars are named in the text and never added in.
        QTest::newRow("cedis and dollars")
            << R"([{"balance":40,"currency":"USD"},{"balance":100},{"balance":50.5,"currency":"GHS"}])" << "[]"
            << "GHS" << 150.5 << 2 << 150.5 << "1 bill in USD not counted";
        // No bill is in GHS, so the currency of the first one is used. The list's order therefore
        // matters: with a euro bill in front, the result would be in EUR.
        QTest::newRow("dollars and euros only")
            << R"([{"balance":40,"currency":"USD"},{"balance":10,"currency":"EUR"},{"balance":5,"currency":"EUR"}])"
            << "[]" << "USD" << 40.0 << 1 << 40.0 << "2 bills in EUR not counted";
        // A credit without a currency counts as GHS and lowers what is to be paid: 100 - 30 = 70.
        // The 9 is a credit in dollars and the 70 is an ordinary cash payment, so neither is taken
        // off. The total itself stays at 100.
        QTest::newRow("a credit in the currency is used first")
            << R"([{"balance":100},{"balance":40,"currency":"USD"}])"
            << R"([{"amount":30,"method":"credit","credit":true,"currency":null},
                  {"amount":9,"method":"credit","credit":true,"currency":"USD"},
                  {"amount":70,"method":"cash"}])"
            << "GHS" << 100.0 << 1 << 70.0 << "1 bill in USD not counted";
        // 20 - 30 would be below zero; the payable amount stops at 0.
        QTest::newRow("a credit above what is owed pays it all")
            << R"([{"balance":20}])" << R"([{"amount":30,"credit":true}])" << "GHS" << 20.0 << 1 << 0.0 << "";
        // With no bills there is no first one to take a currency from, so the business's is used.
        QTest::newRow("nothing owed") << "[]" << "[]" << "GHS" << 0.0 << 0 << 0.0 << "";
    }
    void owedIsCountedInOneCurrency()
    {
        QFETCH(QString, bills);
        QFETCH(QString, payments);
        QFETCH(QString, currency);
        QFETCH(double, total);
        QFETCH(int, counted);
        QFETCH(double, payable);
        QFETCH(QString, leftOut);
        const OwedInOne owed =
            owedInOneCurrency(purchaseRecords(json::parse(bills.toUtf8()).as_array()),
                              supplierPayments(json::parse(payments.toUtf8()).as_array()), QStringLiteral("GHS"));
        QCOMPARE(owed.currency, currency);
        QCOMPARE(owed.total, total);
        QCOMPARE(owed.bills, counted);
        QCOMPARE(owed.payable(), payable);
        QCOMPARE(leftOutText(owed), leftOut);
    }

    // A payment shows in the currency it names, else its bill's, else the business's.
    void aPaymentIsInItsBillsCurrency()
    {
        // Three steps of the rule, one per payment: the first takes USD from its bill, the second
        // keeps its own EUR against the bill's USD, and the third finds null on its bill and falls
        // back to the currency passed in.
        const QList<SupplierPayment> p = supplierPayments(json::parse(QByteArray(R"([
            {"amount":5,"purchase":{"purchaseNo":"PUR-1","currency":"USD"}},
            {"amount":5,"currency":"EUR","purchase":{"purchaseNo":"PO-1","currency":"USD"}},
            {"amount":5,"purchase":{"purchaseNo":"PUR-2","currency":null}}])")).as_array());
        QCOMPARE(p.size(), 3);
        QCOMPARE(p[0].currencyCode(QStringLiteral("GHS")), QStringLiteral("USD"));
        QCOMPARE(p[1].currencyCode(QStringLiteral("GHS")), QStringLiteral("EUR"));
        QCOMPARE(p[2].currencyCode(QStringLiteral("GHS")), QStringLiteral("GHS"));
        // Without a "credit" key a payment counts as an ordinary one.
        QVERIFY(!p[0].credit);
    }

    void billAmountLimits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("problem");
        QTest::newRow("the balance") << "150.50" << QString();
        // The extra thousandth is allowed so that rounding in doubles cannot refuse a full
        // payment; a whole cent more is refused.
        QTest::newRow("the balance plus 0.001") << "150.501" << QString();
        QTest::newRow("the balance plus 0.01") << "150.51" << "Cannot exceed the balance";
        QTest::newRow("zero") << "0" << "Enter a valid amount";
        QTest::newRow("negative") << "-5" << "Enter a valid amount";
        // The text must be a number from end to end. The leading 12 is not picked out.
        QTest::newRow("not a number") << "12abc" << "Enter a valid amount";
        // A comma makes the text unreadable. It is not guessed to mean 2.5.
        QTest::newRow("a decimal comma") << "2,5" << "Enter a valid amount";
    }
    void billAmountLimits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        QCOMPARE(billAmountProblem(typed, 150.5).value_or(QString()), problem);
    }

    // In doubles 1.131 reads as more than 1.13 + 0.001; every whole-cent
    // balance must take its thousandth and refuse its next cent.
    void limitsHoldForEveryCentBalance()
    {
        // Runs through the balances from 0.01 to 2000.00. A few samples would not do, as whether a
        // double falls above or below the limit changes from one value to the next.
        for (int cents = 1; cents <= 200000; ++cents) {
            const double balance = cents / 100.0;
            // The text is put together from whole numbers so that no rounding gets into it. For
            // 113 cents it is "1." with "13" and a final "1", giving 1.131; for 5 cents the
            // padding makes it 0.051.
            const QString within = QString::number(cents / 100) + QLatin1Char('.') +
                                   QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0')) + QLatin1Char('1');
            const QString nextCent = QString::number((cents + 1) / 100.0, 'f', 2);
            // The bill check and the settlement check must agree, so both are asked about the same
            // text. QFAIL leaves the slot at the first case that goes wrong and names the amounts.
            if (billAmountProblem(within, balance) || settleProblem(within, balance, QStringLiteral("GHS")))
                QFAIL(qPrintable(QStringLiteral("%1 refused against %2").arg(within).arg(balance)));
            // The other side of the limit: for a balance of 1.13, the text 1.14 must be refused by
            // both.
            if (!billAmountProblem(nextCent, balance) || !settleProblem(nextCent, balance, QStringLiteral("GHS")))
                QFAIL(qPrintable(QStringLiteral("%1 taken against %2").arg(nextCent).arg(balance)));
        }
    }

    void settlementNeverAboveWhatIsOwed_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("problem");
        QTest::newRow("all of it") << "250.00" << QString();
        QTest::newRow("within a thousandth") << "250.001" << QString();
        QTest::newRow("a cent above") << "250.01" << "That is more than you owe this supplier (GHS 250.00).";
        QTest::newRow("nothing") << "0" << "Enter an amount greater than zero.";
        QTest::newRow("unreadable") << "lots" << "Enter an amount greater than zero.";
    }
    void settlementNeverAboveWhatIsOwed()
    {
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        // The credit is left out of the call here, and then a typed 0 is refused, since nothing at
        // all would be paid.
        QCOMPARE(settleProblem(typed, 250, QStringLiteral("GHS")).value_or(QString()), problem);
    }

    void settlementWithACredit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("problem");
        QTest::newRow("what is left after the credit") << "70" << QString();
        // Differs from the test above: with a credit there, 0 is a sound answer, because the
        // credit alone pays the bills.
        QTest::newRow("nothing: the credit pays") << "0" << QString();
        QTest::newRow("a cent above") << "70.01"
                                      << "That is more than you owe this supplier after the credit (GHS 70.00).";
        // A credit allows 0 but nothing below it.
        QTest::newRow("below zero") << "-1" << "Enter an amount greater than zero.";
        QTest::newRow("unreadable") << "lots" << "Enter an amount greater than zero.";
    }
    void settlementWithACredit()
    {
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        // The 70 is what remains after the credit, as payable() gives it. The 30 is not taken off
        // again: it allows an amount of 0 and changes the wording of the refusal.
        QCOMPARE(settleProblem(typed, 70, QStringLiteral("GHS"), 30).value_or(QString()), problem);
    }

    void settlementReport_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        // Each entry of "applied" counts as a bill, the empty one too, but only one whose
        // nowSettled is true counts as settled.
        QTest::newRow("three bills, one settled")
            << R"({"applied":[{"nowSettled":true},{"nowSettled":false},{}]})"
            << "GHS 1,500.00 paid across 3 bill(s), 1 fully settled.";
        // With none settled, that part of the sentence is left out and does not read "0 fully
        // settled".
        QTest::newRow("none settled") << R"({"applied":[{"nowSettled":false}]})" << "GHS 1,500.00 paid across 1 bill(s).";
        // An answer that cannot be used still gives a message. The payment has gone through by
        // then, so the amount is reported with 0 bills.
        QTest::newRow("nothing read") << "null" << "GHS 1,500.00 paid across 0 bill(s).";
        // The credit is added at the end when the answer names some.
        QTest::newRow("with a credit") << R"({"applied":[{"nowSettled":true}],"creditUsed":22})"
                                       << "GHS 1,500.00 paid across 1 bill(s), 1 fully settled, with GHS 22.00 of credit.";
    }
    void settlementReport()
    {
        QFETCH(QString, answer);
        QFETCH(QString, message);
        // The 1500 comes from the caller. The answer gives the bills and the credit, not the
        // amount paid.
        QCOMPARE(settleMessage(QStringLiteral("GHS"), 1500, json::parse(answer.toUtf8())), message);
    }

    void methods()
    {
        // Known codes get their label, and the match is exact: "bank" becomes "Bank Transfer",
        // while "Bank" with a capital is no code and is passed through as it stands.
        QCOMPARE(prettyMethod(QStringLiteral("bank")), QStringLiteral("Bank Transfer"));
        QCOMPARE(prettyMethod(QStringLiteral("mobile_money")), QStringLiteral("Mobile Money"));
        QCOMPARE(prettyMethod(QStringLiteral("Mobile Money")), QStringLiteral("Mobile Money"));
        QCOMPARE(prettyMethod(QStringLiteral("Bank")), QStringLiteral("Bank"));
        // The short word differs from the label that prettyMethod gives for the same code.
        QCOMPARE(paymentMethod(u"bank")->word(), QStringLiteral("Bank"));
        QCOMPARE(json::toJsonText(billPaymentBody(record(R"({"id":"pur-1","supplierId":"sup-1"})"), 40, "mobile_money")),
                 QStringLiteral(R"({"supplierId":"sup-1","purchaseId":"pur-1","amount":40.0,"method":"mobile_money"})"));
    }

    void supplierBodyHasFiveTexts()
    {
        // Contact person and address are not set here, yet they must appear in the body as empty
        // texts. Names and numbers are trimmed.
        Supplier s;
        s.name = QStringLiteral("  Tema Traders ");
        s.phone = QStringLiteral(" 0244 ");
        s.email = QString();
        QCOMPARE(json::toJsonText(PurchasingService::supplierRecordBody(s)),
                 QStringLiteral(R"({"name":"Tema Traders","contactPerson":"","phone":"0244","email":"","address":""})"));
    }

    void historyRows_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("owing");
        // The two empty movements count as two items. A balance of 0.0005 is under a thousandth
        // and so reads as paid.
        QTest::newRow("within a thousandth: paid")
            << R"({"purchaseNo":"P1","supplier":{"name":"K"},"total":10,"balance":0.0005,"createdAt":"2026-03-01T23:30:00Z","movements":[{},{}]})"
            << "2 item(s) • 2026-03-01" << "paid";
        // The creation date cannot be read and is left out of the line, with no blank gap. The
        // balance in the record wins over 100 - 50.
        QTest::newRow("balance 0 though total less paid is 50")
            << R"({"purchaseNo":"P2","total":100,"amountPaid":50,"balance":0,"reference":"INV","createdAt":"bad"})"
            << "0 item(s) • INV" << "paid";
        QTest::newRow("owing") << R"({"purchaseNo":"P3","total":100,"balance":40})" << "0 item(s)" << "owing GHS 40.00";
    }
    void historyRows()
    {
        // The local variable is called json like the namespace. The call json::parse still finds
        // the namespace, since a variable is passed over when a name stands before the two colons.
        QFETCH(QString, json);
        QFETCH(QString, subtitle);
        QFETCH(QString, owing);
        const HistoryRow row = historyRow(PurchaseRecord::fromJson(json::parse(json.toUtf8())), QStringLiteral("GHS"));
        QCOMPARE(row.subtitle, subtitle);
        QCOMPARE(row.owing, owing);
    }

    void receiptsLeaveOrdersOut()
    {
        const QList<PurchaseRecord> records = purchaseRecords(
            json::parse(QByteArray(R"([{"status":"ORDERED"},{"status":"ORDERED"},{"status":"ORDERED"}])")).as_array());
        // Goods still on order are no receipts yet, so the history would look empty. The message
        // below tells the user where to find them.
        QVERIFY(receiptsOf(records).isEmpty());
        QCOMPARE(noReceiptsMessage(3), QStringLiteral("3 purchase(s) are still on order. They appear here as receipts "
                                                      "once the goods land - until then they are under On Order."));
    }

    void viewActions_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("manager");
        QTest::addColumn<bool>("pay");
        QTest::addColumn<bool>("giveBack");
        QTest::addColumn<bool>("correct");
        QTest::newRow("received, nothing paid")
            << R"({"status":"RECEIVED","total":100,"amountPaid":0})" << true << true << true << true;
        // 0.0005 is within the thousandth and counts as nothing paid, so the purchase can still be
        // corrected.
        QTest::newRow("half a thousandth paid") << R"({"status":"RECEIVED","total":100,"amountPaid":0.0005})" << true
                                                << true << true << true;
        // A single cent paid is enough to rule the correction out. Paying and returning stay open.
        QTest::newRow("a cent paid") << R"({"status":"RECEIVED","total":100,"amountPaid":0.01})" << true << true
                                     << true << false;
        // Correcting needs a manager; paying and returning do not.
        QTest::newRow("a cashier") << R"({"status":"RECEIVED","total":100,"amountPaid":0})" << false << true << true
                                   << false;
        // With a total of 0 there is nothing to pay or to give back, but a wrong entry can still
        // be corrected.
        QTest::newRow("total 0") << R"({"status":"RECEIVED","total":0,"amountPaid":0})" << true << false << false
                                 << true;
        // A purchase that already replaces another cannot be corrected again.
        QTest::newRow("a replacement") << R"({"status":"RECEIVED","replacesId":"p0","total":100,"amountPaid":0})"
                                       << true << true << true << false;
        // A corrected purchase takes no return and no second correction. Paying follows the
        // balance alone and is still offered.
        QTest::newRow("corrected") << R"({"status":"CORRECTED","total":100,"amountPaid":0})" << true << true << false
                                   << false;
        // A reversal has a negative total, so nothing is owed on it, and its status closes the
        // other two.
        QTest::newRow("reversal") << R"({"status":"REVERSAL","total":-100,"amountPaid":0})" << true << false << false
                                  << false;
        // Goods sent back brought the bill to 0: nothing is left to pay.
        QTest::newRow("balance 0, but total less paid 50")
            << R"({"status":"RECEIVED","total":100,"amountPaid":50,"balance":0})" << true << false << true << false;
        // Returning asks for the status RECEIVED by itself, while paying and correcting are not
        // tied to it.
        QTest::newRow("another status") << R"({"status":"DRAFT","total":100,"amountPaid":0})" << true << true
                                        << false << true;
    }
    void viewActions()
    {
        QFETCH(QString, json);
        QFETCH(bool, manager);
        QFETCH(bool, pay);
        QFETCH(bool, giveBack);
        QFETCH(bool, correct);
        const PurchaseActions can = purchaseActions(PurchaseRecord::fromJson(json::parse(json.toUtf8())), manager);
        QCOMPARE(can.pay, pay);
        QCOMPARE(can.returnGoods, giveBack);
        QCOMPARE(can.correct, correct);
    }

    void movementFiguresInTheView()
    {
        PurchaseMovement m;
        m.quantity = 2.5;
        // The cost has not been set, so a dash stands in its place and no 0.00 is shown.
        QCOMPARE(movementFigures(m, QStringLiteral("GHS")), QStringLiteral("2.5 × —"));
        m.quantity = 3.0;
        m.unitCost = 1000;
        QCOMPARE(movementFigures(m, QStringLiteral("GHS")), QStringLiteral("3 × GHS 1,000.00"));
    }

    void returnIsOneLinePerProduct_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("reason");
        // Holds the JSON body when the return is accepted and the refusal text when it is not. The
        // comparison at the end tells the two apart by what returnBody gave back.
        QTest::addColumn<QString>("body");
        const QString refused = QStringLiteral("Say how many are going back, and why.");
        // Soap came in on two movements but takes one typed number and gives one line. Milk at 0
        // is left out of the body, and the reason is trimmed.
        QTest::newRow("two back of the product on two movements")
            << QStringList{"2", "0"} << "  damaged in transit "
            << R"({"lines":[{"productId":"p-soap","quantity":2.0}],"reason":"damaged in transit"})";
        // The quantities are matched to the products by position, and blanks around a number are
        // ignored.
        QTest::newRow("both products") << QStringList{"1.5", " 1 "} << "wrong order"
                                       << R"({"lines":[{"productId":"p-soap","quantity":1.5},{"productId":"p-milk","quantity":1.0}],"reason":"wrong order"})";
        QTest::newRow("all at 0") << QStringList{"0", "0"} << "wrong order" << refused;
        // "2,5" is no number here and the other field is empty, so nothing is going back and the
        // return is refused.
        QTest::newRow("a decimal comma") << QStringList{"2,5", ""} << "wrong order" << refused;
        // The blanks do not count: "ok" has two letters, too few for a reason.
        QTest::newRow("a reason of two letters") << QStringList{"2", "0"} << " ok " << refused;
    }
    void returnIsOneLinePerProduct()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, reason);
        QFETCH(QString, body);
        // Soap stands first and last in the list, with a line of quantity 0 and the milk in
        // between, so that joining has to work across other lines and not just for neighbours.
        const PurchaseRecord r = record(R"({"movements":[
            {"productId":"p-soap","product":{"name":"Bar soap"},"quantity":10},
            {"productId":"p-none","quantity":0},
            {"productId":"p-milk","product":{"name":"Tin milk"},"quantity":"4"},
            {"productId":"p-soap","product":{"name":"Bar soap"},"quantity":5}]})");
        const QList<ReturnRow> rows = returnRows(r);
        // Rows come in the order in which a product first appears. Soap gets 10 + 5 = 15, milk
        // gets 4 from its text, and the product with quantity 0 has no row, as nothing of it can
        // go back.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].productId, QStringLiteral("p-soap"));
        QCOMPARE(rows[0].received, 15.0);
        QCOMPARE(rows[1].received, 4.0);
        const auto made = returnBody(rows, typed, reason);
        // returnBody gives either a text, which is the refusal, or a JSON object. The text has to
        // be asked for first, because std::get throws when the variant holds the other kind.
        if (const QString *why = std::get_if<QString>(&made))
            QCOMPARE(*why, body);
        else
            QCOMPARE(json::toJsonText(std::get<boost::json::object>(made)), body);
    }

    void correctionReasons_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        // Six characters were typed, but the length is taken after trimming, which leaves two.
        QTest::newRow("two letters with blanks") << "  ab  " << false;
        QTest::newRow("three letters") << " abc" << true;
        // The limits themselves are allowed: 3 and 300 characters pass, 2 and 301 do not.
        QTest::newRow("300 characters") << QString(300, u'x') << true;
        QTest::newRow("301 characters") << QString(301, u'x') << false;
    }
    void correctionReasons()
    {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        QCOMPARE(isCorrectionReason(typed), taken);
    }
};

// No window is needed, as these are plain functions over records. The moc include has to stay
// below the class it was made from.
QTEST_GUILESS_MAIN(TestSupplierBills)
#include "tst_supplier_bills.moc"
