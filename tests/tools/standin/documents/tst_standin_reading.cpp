// The stand-in's reading of its own documents, over a small day of them
// recorded through the stand-in's own document kinds: each document is one
// event, on the business's day in the zone the stand-in runs in, in winter
// and in summer time (the night Berlin moves its clocks); a move between
// books reads once; money keeps its currency; a sale keeps what it cost and
// what was paid when it was made.
#include "document_kinds.h"
#include "document_reading.h"
#include "purchases.h"
#include "routes.h"
#include "standin_store.h"

#include "zone_runs.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

using namespace tandivo::standin;
namespace bj = boost::json;

namespace {

// The caller that take passes for each document; its name is read back as the user on the sale,
// and its branchId matches the branch put in initTestCase.
const Caller kOwner{
    "user-1",
    bj::object{
        {"id", "user-1"}, {"name", "Akosua"}, {"role", "ADMIN"}, {"isOwner", true}, {"branchId", "br-1"}}};

// Builds the body of a cash entry. The date goes in just as given, so the caller chooses between a
// bare day, which belongs to no zone, and a UTC moment, which can fall on another day in the
// business's zone. A transfer also needs transferBookId, which the caller adds afterwards.
bj::object cashEntry(const char *book, const char *type, double amount, const char *date, const char *uuid)
{
    return bj::object{{"bookId", book}, {"type", type},          {"amount", amount},  {"date", date},
                      {"mode", "cash"}, {"categoryId", nullptr}, {"clientUuid", uuid}};
}

// Builds a line priced at 10 with 15 percent tax on top, whatever product it names: a quantity of
// 2 gives 20 net and 23 in total, a quantity of 1 gives 11.5. The price and description do not
// follow the product's own record, so prod-free is also charged at 10.
bj::object saleLine(const char *productId, double quantity)
{
    return bj::object{{"productId", productId}, {"variantId", nullptr}, {"description", "Rice 5kg"},
                      {"quantity", quantity},   {"unitPrice", 10},      {"discountPct", 0},
                      {"taxRate", 15}};
}

} // namespace

// Holds one store that initTestCase fills and the test slots then share. Qt runs the slots in the
// order they are declared, and two of them add documents that stay in the store:
// moneyKeepsItsCurrency takes a supplier return, and aLaterPaymentIsItsOwn takes a sale and a
// payment. A new slot has to allow for what earlier ones left behind, and moving a slot can change
// the counts that others compare.
class TestStandinReading : public QObject
{
    Q_OBJECT

public:
    // The zone given here picks the expected values; nothing in this class sets the zone of the
    // process.
    explicit TestStandinReading(QString zone) : m_zone(std::move(zone)) {}

private:
    QString m_zone;
    // Declared before m_store so that it is destroyed after it: the store goes first, and then the
    // directory that holds its database file.
    QTemporaryDir m_dir;
    std::unique_ptr<StandinStore> m_store;
    std::map<std::string, std::string> m_ids; // the fixture's documents by name

    // Chooses between the two sets of expectations. A zone other than Berlin gets the Accra ones,
    // which are the UTC days, so a further zone with an offset would need expectations of its own.
    bool underSummerTime() const { return m_zone == u"Europe/Berlin"; }

    // Takes a document as a client sends it; its record's id.
    std::string take(const char *entity, const bj::object &body) { return take(*servedKind(entity), body); }
    // Receives one document inside its own transaction. This overload takes the kind itself, which
    // the supplier return needs because it passes purchaseReturnKind() rather than a name; the
    // overload above looks the kind up by name and ends here.
    std::string take(const DocumentKind &kind, const bj::object &body)
    {
        m_store->begin();
        const Received r = receiveDocument(*m_store, kind, kOwner, body, "");
        m_store->commit();
        return std::string(r.record.at("id").as_string());
    }
    // As if it had been recorded at `at` (UTC).
    void recordedAt(std::string_view kind, const std::string &id, const char *at)
    {
        // Works on a copy of the stored record and puts it back with just createdAt replaced. The
        // record must already exist under this kind, which can differ from the name the document
        // was taken by: a purchase_receive is stored as a purchase.
        bj::object record = *m_store->record(kind, id);
        record["createdAt"] = at;
        m_store->putRecord(kind, record);
    }
    // Finds the event with this id, and gives null both when there is none and when there is more
    // than one. The pointer leads into the reading's own events, so the reading has to outlive it;
    // that is why callers that look inside the event keep the reading in a named variable.
    const DocumentEvent *only(const DocumentReading &reading, const std::string &id) const
    {
        const DocumentEvent *found = nullptr;
        for (const DocumentEvent &e : reading.events()) {
            if (e.id != id)
                continue;
            if (found)
                return nullptr; // counted twice
            found = &e;
        }
        return found;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The order below matters. The refund needs the id of the sale, the supplier payment needs
        // the id of the receipt, and the sale and refund have to be taken while the rice still
        // costs 4, before the receipt changes that cost.
        m_store =
            std::make_unique<StandinStore>(m_dir.filePath(QStringLiteral("standin.sqlite")).toStdString());
        // The currency of the business, which the sale's amounts are read in; the receipt below
        // names a different one.
        m_store->putSettings(bj::object{{"currency", "GHS"}});
        m_store->putRecord("branch", bj::object{{"id", "br-1"}, {"name", "Main"}});
        m_store->putRecord("product",
                           bj::object{{"id", "prod-rice"},
                                      {"sku", "RICE-5"},
                                      {"name", "Rice 5kg"},
                                      {"basePrice", 10},
                                      {"costPrice", 4},
                                      {"category", bj::object{{"id", "cat-1"}, {"name", "Food"}}}});
        // A cost price of 0 stands for a cost that is not known: aLaterPaymentIsItsOwn expects a
        // sale of this product to carry no unit cost at all, rather than a cost of zero.
        m_store->putRecord("product", bj::object{{"id", "prod-free"},
                                                 {"sku", "FREE"},
                                                 {"name", "Sample"},
                                                 {"basePrice", 1},
                                                 {"costPrice", 0}});
        m_store->putRecord("customer", bj::object{{"id", "cust-1"}, {"name", "Ama Owusu"}});
        m_store->putRecord("supplier", bj::object{{"id", "sup-1"}, {"name", "Kasapreko"}});
        for (const char *book : {"book-till", "book-bank"})
            m_store->putRecord("cash_book", bj::object{{"id", book},
                                                       {"name", book},
                                                       {"currency", "GHS"},
                                                       {"openingBalance", 100},
                                                       {"archived", false}});

        // A sale of 23.00 paid 15 in cash and 8 by card, sold at a cost of 4 each.
        m_ids["sale"] = take("sales_order",
                             bj::object{{"type", "INVOICE"},
                                        {"branchId", "br-1"},
                                        {"customerId", "cust-1"},
                                        {"splits", bj::array{bj::object{{"method", "cash"}, {"amount", 15}},
                                                             bj::object{{"method", "card"}, {"amount", 8}}}},
                                        {"lines", bj::array{saleLine("prod-rice", 2)}},
                                        {"amountPaid", 23},
                                        {"shiftId", "shift-1"},
                                        {"clientUuid", "u-sale"}});
        // Half an hour before midnight UTC, so the sale belongs to the 29th in Accra and already
        // to the 30th in Berlin.
        recordedAt("sales_order", m_ids["sale"], "2031-03-29T23:30:00Z");
        // Takes back one of the two sacks sold: 10 and its 15 percent tax, 11.5 in total.
        m_ids["refund"] = take("sales_order", bj::object{{"type", "REFUND"},
                                                         {"refundOfId", m_ids["sale"]},
                                                         {"branchId", "br-1"},
                                                         {"customerId", "cust-1"},
                                                         {"method", "cash"},
                                                         {"lines", bj::array{saleLine("prod-rice", 1)}},
                                                         {"clientUuid", "u-refund"}});
        // 01:30 in Berlin, half an hour before the clocks go forward at 01:00 UTC.
        recordedAt("sales_order", m_ids["refund"], "2031-03-30T00:30:00Z");
        // Goods priced in dollars, 10 of 15 paid on delivery; the rice now costs 36.
        m_ids["receipt"] = take(
            "purchase_receive",
            bj::object{{"branchId", "br-1"},
                       {"supplierId", "sup-1"},
                       {"amountPaid", 10},
                       {"currency", "USD"},
                       {"fxRate", 12},
                       {"lines",
                        bj::array{bj::object{{"productId", "prod-rice"}, {"quantity", 5}, {"unitCost", 3}}}},
                       {"clientUuid", "u-receipt"}});
        // 23:30 in Berlin's summer time, so still the 30th there.
        recordedAt("purchase", m_ids["receipt"], "2031-03-30T21:30:00Z");
        // Settles the 5 dollars left on the receipt. The body names no currency; the reading is
        // expected to give it the currency of the purchase it pays.
        m_ids["supplier payment"] = take("supplier_payment", bj::object{{"supplierId", "sup-1"},
                                                                        {"purchaseId", m_ids["receipt"]},
                                                                        {"amount", 5},
                                                                        {"method", "bank"},
                                                                        {"clientUuid", "u-spay"}});
        // This moment tells the two offsets apart: in summer time it is 00:30 on the 31st, while
        // winter time would leave it at 23:30 on the 30th.
        recordedAt("supplier_payment", m_ids["supplier payment"], "2031-03-30T22:30:00Z");
        // The three cash entries carry their day in their own date, so they are not passed through
        // recordedAt.
        m_ids["money in"] = take("cash_entry", cashEntry("book-till", "IN", 50, "2031-03-30", "u-in"));
        m_ids["money out"] =
            take("cash_entry", cashEntry("book-till", "OUT", 20, "2031-03-30T23:59:59.000Z", "u-out"));
        bj::object move = cashEntry("book-till", "TRANSFER", 30, "2031-03-30T12:00:00.000Z", "u-move");
        move["transferBookId"] = "book-bank";
        m_ids["move"] = take("cash_entry", move);
    }

    // Berlin: 23:30 UTC on the 29th is 00:30 on the 30th in winter time, and
    // 22:30 UTC on the 30th is 00:30 on the 31st in summer time.
    void eachDocumentOnItsLocalDay_data()
    {
        // The row helper streams its values in the order of these columns, so a column added or
        // moved here has to be matched there.
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("inAccra");
        QTest::addColumn<QString>("inBerlin");
        const auto row = [](const char *document, const char *kind, const char *accra, const char *berlin) {
            QTest::newRow(document) << QString::fromLatin1(document) << QString::fromLatin1(kind)
                                    << QString::fromLatin1(accra) << QString::fromLatin1(berlin);
        };
        row("sale", "sale", "2031-03-29", "2031-03-30");
        row("refund", "refund", "2031-03-30", "2031-03-30");
        row("receipt", "goodsReceipt", "2031-03-30", "2031-03-30");
        row("supplier payment", "supplierPayment", "2031-03-30", "2031-03-31");
        row("money in", "cashIn", "2031-03-30", "2031-03-30"); // a bare day
        // 23:59:59 UTC is 01:59:59 on the next day in Berlin.
        row("money out", "cashOut", "2031-03-30", "2031-03-31");
        row("move", "transfer", "2031-03-30", "2031-03-30");
    }
    void eachDocumentOnItsLocalDay()
    {
        QFETCH(QString, document);
        QFETCH(QString, kind);
        QFETCH(QString, inAccra);
        QFETCH(QString, inBerlin);
        const std::string id = m_ids.at(document.toStdString());
        const std::string day = (underSummerTime() ? inBerlin : inAccra).toStdString();

        // Read without a filter, so that a document counted twice under any day or kind would show
        // up as a null from only.
        const DocumentReading all = readDocuments(*m_store);
        const DocumentEvent *e = only(all, id);
        QVERIFY2(e, "not read exactly once");
        QCOMPARE(QString::fromLatin1(kindName(e->kind)), kind);
        QCOMPARE(e->day, day);
        QCOMPARE(all.onDay(day).size() > 0, true);
        // Its day alone holds it; the days either side do not.
        QVERIFY(only(readDocuments(*m_store, {.days = {day, day}}), id));
        // Goes through QDate so that the neighbouring days come out right across the end of a
        // month: the day after 2031-03-31 is 2031-04-01.
        const QDate d = QDate::fromString(QString::fromStdString(day), Qt::ISODate);
        const std::string before = d.addDays(-1).toString(Qt::ISODate).toStdString();
        const std::string after = d.addDays(1).toString(Qt::ISODate).toStdString();
        // One range ends on the day before and the other starts on the day after, so an event
        // placed a day off in either direction is caught.
        QVERIFY(!only(readDocuments(*m_store, {.days = {"", before}}), id));
        QVERIFY(!only(readDocuments(*m_store, {.days = {after, ""}}), id));
    }

    // The 30th as the business lived it: the move between books is one
    // transfer, never money in to the other book.
    void aDayReadsItsDocumentsOnce()
    {
        // Both ends of the range belong to it, so naming the same day twice reads that one day.
        const DocumentReading day = readDocuments(*m_store, {.days = {"2031-03-30", "2031-03-30"}});
        std::map<std::string, int> kinds;
        for (const DocumentEvent &e : day.events())
            ++kinds[std::string(kindName(e.kind))];
        // Berlin gains the sale from late on the 29th UTC and loses the supplier payment and the
        // money out to the 31st, which leaves five events against six. The maps are compared
        // whole, so a kind that should not be there fails the test as surely as one that is
        // missing.
        const std::map<std::string, int> expected =
            underSummerTime()
                ? std::map<std::string, int>{{"sale", 1},
                                             {"refund", 1},
                                             {"goodsReceipt", 1},
                                             {"cashIn", 1},
                                             {"transfer", 1}}
                : std::map<std::string, int>{{"refund", 1}, {"goodsReceipt", 1}, {"supplierPayment", 1},
                                             {"cashIn", 1}, {"cashOut", 1},      {"transfer", 1}};
        QCOMPARE(kinds, expected);
        const DocumentEvent *move = only(day, m_ids["move"]);
        QVERIFY(move);
        QCOMPARE(move->cash.book.id, std::string("book-till"));
        QCOMPARE(move->cash.toBook.id, std::string("book-bank"));
        // The 50 of the money in alone; if the 30 moved to the bank book were also read as money
        // in, this would be 80.
        QCOMPARE(day.total(EventKind::cashIn).of("GHS"), 50.0);
        // The bare day comes first; then by the moment recorded.
        QCOMPARE(day.events().front().id, m_ids["money in"]);
    }

    void moneyKeepsItsCurrency()
    {
        const DocumentReading all = readDocuments(*m_store);
        QCOMPARE(all.businessCurrency(), std::string("GHS"));
        // The receipt totals 15 dollars and stays so. Converted at its rate of 12 it would be 180
        // cedis, and a second currency would appear in the amounts.
        const Amounts receipts = all.total(EventKind::goodsReceipt);
        QCOMPARE(receipts.byCurrency().size(), size_t(1));
        QCOMPARE(receipts.of("USD"), 15.0);
        // Paid against the dollar bill: dollars, not cedis.
        QCOMPARE(all.total(EventKind::supplierPayment).of("USD"), 5.0);
        QCOMPARE(all.total(EventKind::supplierPayment).of("GHS"), 0.0);
        // Sums over events of different kinds that have tenders, where cedis from the sale meet
        // dollars from the receipt. The two must stay apart instead of being added into one
        // figure.
        const Amounts both = all.sum([](const DocumentEvent &e) { return !e.tenders.empty(); },
                                     [](const DocumentEvent &e) { return e.total; });
        QCOMPARE(both.byCurrency().size(), size_t(2));
        const DocumentEvent *receipt = only(all, m_ids["receipt"]);
        QCOMPARE(receipt->fxRate, 12.0);
        QCOMPARE(receipt->tenders.size(), size_t(1));
        QCOMPARE(receipt->tenders[0].amount, 10.0); // on delivery; the payment after is its own
        // 15 less the 10 paid on delivery and the 5 paid afterwards: what is due counts the later
        // payment, though the receipt's tenders do not.
        QCOMPARE(receipt->due, 0.0);
        QCOMPARE(receipt->party.name, std::string("Kasapreko"));
        // One sack sent back: its credit in the receipt's dollars, at what it cost.
        const std::string sentBack =
            take(purchaseReturnKind(),
                 bj::object{{"purchaseId", m_ids["receipt"]},
                            {"reason", "torn sack"},
                            {"lines", bj::array{bj::object{{"productId", "prod-rice"}, {"quantity", 1}}}},
                            {"clientUuid", "u-return"}});
        const DocumentReading returns = readDocuments(*m_store, {.kinds = {EventKind::supplierReturn}});
        const DocumentEvent *back = only(returns, sentBack);
        QVERIFY(back);
        QCOMPARE(back->currency, std::string("USD"));
        // One sack at the 3 dollars it was bought for, not the 36 cedis it costs in the business's
        // own currency.
        QCOMPARE(back->total, 3.0);
        QCOMPARE(back->number, receipt->number);
        QCOMPARE(back->lines[0].unitPrice, 3.0);
    }

    // The rice cost 4 when it was sold and its refund took back that cost,
    // though the later receipt made it 36.
    void aSaleKeepsItsCostAndTenders()
    {
        const DocumentReading all = readDocuments(*m_store, {.kinds = {EventKind::sale, EventKind::refund}});
        // Counts the fixture's sale and refund, so this slot has to run before
        // aLaterPaymentIsItsOwn, which adds another sale.
        QCOMPARE(all.events().size(), size_t(2));
        const DocumentEvent *sale = only(all, m_ids["sale"]);
        QCOMPARE(sale->total, 23.0);
        // Two sacks at 10 before tax; the 15 percent on top adds 3 and makes the total of 23.
        QCOMPARE(sale->net, 20.0);
        QCOMPARE(sale->shiftId, std::string("shift-1"));
        QCOMPARE(sale->party.name, std::string("Ama Owusu"));
        QCOMPARE(sale->user.name, std::string("Akosua"));
        QCOMPARE(sale->lines.size(), size_t(1));
        // Compared as an optional, so a missing cost fails here just as a wrong one does.
        QCOMPARE(sale->lines[0].unitCost, std::optional<double>(4));
        QCOMPARE(sale->lines[0].category, std::string("Food"));
        QCOMPARE(sale->lines[0].sku, std::string("RICE-5"));
        // Asked for sales alone, so the cash given back by the refund does not touch the 15 taken
        // in cash.
        const std::map<std::string, Amounts> tenders = all.tendersByMethod(EventKind::sale);
        QCOMPARE(tenders.at("cash").of("GHS"), 15.0);
        QCOMPARE(tenders.at("card").of("GHS"), 8.0);
        const DocumentEvent *refund = only(all, m_ids["refund"]);
        QCOMPARE(refund->ofId, m_ids["sale"]);
        QCOMPARE(refund->total, 11.5);
        QCOMPARE(refund->lines[0].unitCost, std::optional<double>(4));
        QCOMPARE(refund->tenders[0].method, std::string("cash"));
    }

    // Paid in part at the sale and the rest later: the sale's tenders are
    // what was paid then, the later payment an event of its own on its day.
    void aLaterPaymentIsItsOwn()
    {
        // Two lines at 10 with 15 percent tax come to 23, of which 5 is paid now. The payment is
        // given as amountPaid with a single method instead of splits, and it must still read as
        // one tender. The product without a known cost goes first because the check on the unit
        // cost looks at the first line.
        const std::string sale =
            take("sales_order",
                 bj::object{{"type", "INVOICE"},
                            {"branchId", "br-1"},
                            {"customerId", "cust-1"},
                            {"lines", bj::array{saleLine("prod-free", 1), saleLine("prod-rice", 1)}},
                            {"amountPaid", 5},
                            {"method", "cash"},
                            {"clientUuid", "u-credit"}});
        // 09:00 UTC is 11:00 in Berlin, so this document and the payment a day later keep the same
        // day in both zones and need no separate expectations.
        recordedAt("sales_order", sale, "2031-04-02T09:00:00Z");
        // Names the sale but no customer; the reading is expected to find the customer, and the
        // number, through the sale.
        const std::string paid = take(
            "payment",
            bj::object{{"salesOrderId", sale}, {"amount", 10}, {"method", "card"}, {"clientUuid", "u-pay"}});
        recordedAt("payment", paid, "2031-04-03T09:00:00Z");

        // Starts after the fixture's own days, the last of which is 31 March in Berlin, so the new
        // sale and its payment are the two events left.
        const DocumentReading later = readDocuments(*m_store, {.days = {"2031-04-02", ""}});
        QCOMPARE(later.events().size(), size_t(2));
        const DocumentEvent *onCredit = only(later, sale);
        QCOMPARE(onCredit->tenders.size(), size_t(1));
        // The later 10 by card must not appear here, although it does lower what is due on the
        // same event.
        QCOMPARE(onCredit->tenders[0].method, std::string("cash"));
        QCOMPARE(onCredit->tenders[0].amount, 5.0);
        QCOMPARE(onCredit->due, 8.0);                                   // 23 less 5 and 10
        QCOMPARE(onCredit->lines[0].unitCost, std::optional<double>()); // no cost price known
        const DocumentEvent *payment = only(later, paid);
        QCOMPARE(payment->kind, EventKind::customerPayment);
        QCOMPARE(payment->day, std::string("2031-04-03"));
        QCOMPARE(payment->number, std::string(onCredit->number));
        QCOMPARE(payment->party.name, std::string("Ama Owusu"));
        QCOMPARE(payment->total, 10.0);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The test class is handed over as a type rather than an object, and its constructor takes the
    // zone, so each instance starts with an empty directory and fills its own store in
    // initTestCase.
    return tandivo::test::runInEachZone<TestStandinReading>(argc, argv);
}

#include "tst_standin_reading.moc"
