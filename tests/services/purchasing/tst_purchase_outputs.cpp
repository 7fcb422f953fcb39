// What a recorded purchase becomes outside the screen, and the tier prices a
// receipt proposes: the A4 "Goods Receipt" (rows, totals, header pairs,
// date) rendered by the document templates, the WhatsApp text and its
// encoded link, and re-pricing at the old markup over the new cost
// (converted from a foreign receipt's currency first).
#include "services/documents/document_html.h"
#include "services/messaging/whatsapp_link.h"
#include "services/purchasing/purchase_document.h"
#include "services/purchasing/purchase_history.h"
#include "services/purchasing/repricing.h"
#include "services/settings/business_settings.h"

#include "core/json.h"

#include "../documents/run_tool.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace tandivo;
using namespace tandivo::purchasing;

Q_DECLARE_METATYPE(QList<QStringList>)

namespace {

// Stands in for the clock. It lies two months after the createdAt in kPurchase, so a document that
// took the present moment instead of the record's own date would show 2 May and fail.
const QDateTime kNow(QDate(2026, 5, 2), QTime(9, 0));

// Goes through the real JSON reader, so the texts, nulls and gaps in the test strings are part of
// what is tested. Building a PurchaseRecord by hand would skip that step.
PurchaseRecord record(const char *json)
{
    return PurchaseRecord::fromJson(json::parse(QByteArray(json)));
}

// One bill with the awkward cases together. Numbers come as JSON numbers and as texts, a cost of 0
// stands beside an unknown cost (null), and the last line has no product. The characters &, # and
// + need escaping in HTML or in a link. The lines add up to 2,500 but the total says 2510, so the
// total has to come from the record. No balance is given, so it has to be worked out as 2510 - 500
// = 2010.
const char *kPurchase = R"({"purchaseNo":"PUR-0042","supplier":{"name":"Kasapreko & Sons"},"reference":"INV #7",
    "total":2510,"amountPaid":"500","createdAt":"2026-03-01T23:30:00Z","movements":[
    {"productId":"p1","product":{"name":"Rice 5kg"},"quantity":2.5,"unitCost":1000},
    {"productId":"p2","product":{"name":"Oil + Gas"},"quantity":"3","unitCost":0},
    {"productId":"p3","quantity":1,"unitCost":null}]})";

// The order of the levels is kept as given. It matters to the repricing tests, where two levels of
// one tier compete and their position decides.
Product priced(double cost, QList<PriceLevel> levels)
{
    Product p;
    p.id = QStringLiteral("p1");
    p.name = QStringLiteral("Rice");
    p.costPrice = cost;
    p.priceListItems = std::move(levels);
    return p;
}

PriceLevel level(const char *tier, double price, double minQty = 1)
{
    return PriceLevel{QString::fromLatin1(tier), price, minQty};
}

// The business's own tiers, in the order the repricing result is expected to follow. A level whose
// tier id is not in this list, such as t-gone below, must not come back.
const QList<PricingCategory> kTiers{{QStringLiteral("t-retail"), QStringLiteral("Retail")},
                                    {QStringLiteral("t-whole"), QStringLiteral("Wholesale")}};

} // namespace

// QTest finds the tests through the private slots, so a new test has to go under that heading to
// run. A slot with a partner ending in _data runs once for each row the partner adds.
class TestPurchaseOutputs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void document()
    {
        const DocData d = purchaseDocument(record(kPurchase), QStringLiteral("GHS"), kNow);
        QCOMPARE(d.title, QStringLiteral("Goods Receipt"));
        QCOMPARE(d.number, QStringLiteral("PUR-0042"));
        // The purchase was written at 23:30 UTC, so a change to a zone even half an hour ahead
        // would print 2 March. The receipt must keep the day that stands in the record.
        QCOMPARE(d.date.date(), QDate(2026, 3, 1)); // as written, no change of zone
        QCOMPARE(d.partyLabel, QStringLiteral("Supplier"));
        QCOMPARE(d.partyLines, QStringList{QStringLiteral("Kasapreko & Sons")});
        const QList<QPair<QString, QString>> meta{{QStringLiteral("Reference"), QStringLiteral("INV #7")},
                                                  {QStringLiteral("Currency"), QStringLiteral("GHS")}};
        QCOMPARE(d.meta, meta);
        QCOMPARE(d.columns, (QStringList{"Product", "Qty", "Unit cost", "Amount"}));
        // Amounts are quantity times unit cost: 2.5 x 1000 gives 2,500.00. A cost of 0 is a known
        // price and prints as 0.00, while a null cost prints a dash in both money columns. The
        // line without a product is called "Product". Quantities carry no trailing zeros.
        const QList<QStringList> rows{{"Rice 5kg", "2.5", "1,000.00", "2,500.00"},
                                      {"Oil + Gas", "3", "0.00", "0.00"},
                                      {"Product", "1", "—", "—"}};
        QCOMPARE(d.rows, rows);
        // The order counts, since the list is compared whole. The third argument is expected to be
        // set on Total and Balance and not on Paid.
        const QList<DocTotal> totals{DocTotal("Total", "GHS 2,510.00", true), DocTotal("Paid", "GHS 500.00", false),
                                     DocTotal("Balance", "GHS 2,010.00", true)};
        QCOMPARE(d.totals, totals);
        QVERIFY(!d.footer);

        // The template escapes what the record brings.
        BusinessSettings settings;
        const QString html = documents::renderDocumentHtml(settings, d);
        QVERIFY(html.contains(u"Kasapreko &amp; Sons"));
        QVERIFY(html.contains(u"Goods Receipt"));
        QVERIFY(html.contains(u"2,500.00"));
    }

    void documentOfABareRecord()
    {
        // Without createdAt the date falls back to the moment passed in, here kNow.
        const DocData d = purchaseDocument(record(R"({"purchaseNo":"PUR-1","total":0})"), QStringLiteral("GHS"), kNow);
        QCOMPARE(d.date, kNow);
        // A missing supplier still gives one line, an empty one. Comparing with an empty list
        // would fail.
        QCOMPARE(d.partyLines, QStringList{QString()});
        // Without a reference its pair is left out altogether, so no empty "Reference" label gets
        // printed.
        const QList<QPair<QString, QString>> meta{{QStringLiteral("Currency"), QStringLiteral("GHS")}};
        QCOMPARE(d.meta, meta);
        QVERIFY(d.rows.isEmpty());
        BusinessSettings settings;
        // The document just carries an empty row list; the sentence for the reader comes from the
        // template.
        QVERIFY(documents::renderDocumentHtml(settings, d).contains(u"No items."));
    }

    // Follows the receipt the whole way to paper: HTML text, a file on disk, a PDF printed by
    // headless Chromium, and the words pdftotext reads back out of it. It needs both programs on
    // the machine, and it checks the words and their order on a row, not the look of the page.
    void documentPrintsInChromium()
    {
        BusinessSettings settings;
        settings.shopName = QStringLiteral("Ama's Shop");
        const QString html =
            documents::renderDocumentHtml(settings, purchaseDocument(record(kPurchase), QStringLiteral("GHS"), kNow));
        // Page, PDF and browser profile all live in this directory, which is deleted with its
        // contents when the test ends. It must therefore outlive both tool runs.
        QTemporaryDir dir;
        const QString page = dir.filePath(QStringLiteral("receipt.html"));
        const QString pdf = dir.filePath(QStringLiteral("receipt.pdf"));
        QFile f(page);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(html.toUtf8());
        // Closing writes out what QFile still holds in its buffer. Without it the browser, a
        // separate process, could open a page that is cut short.
        f.close();
        // The profile of its own keeps the run apart from a browser the user may have open.
        // Switching off the PDF header and footer keeps Chromium's own date, title and address out
        // of the text that is searched below.
        const QString printed = test::runTool(
            QStringLiteral("chromium"),
            {"--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--no-first-run",
             "--user-data-dir=" + dir.filePath(QStringLiteral("profile")), "--no-pdf-header-footer",
             "--print-to-pdf=" + pdf, QUrl::fromLocalFile(page).toString()});
        // Success is judged by the PDF being there; what the tool printed is shown as the failure
        // message.
        QVERIFY2(QFile::exists(pdf), qPrintable(printed));
        // The -layout switch keeps table cells on one line but pads them with runs of blanks.
        // simplified() turns each run of white space into a single blank, so a whole row can be
        // looked for as "Rice 5kg 2.5 1,000.00 2,500.00".
        const QString text = test::runTool(QStringLiteral("pdftotext"), {"-layout", pdf, "-"}).simplified();
        for (const char *want : {"Goods Receipt", "PUR-0042", "Kasapreko & Sons", "INV #7", "Rice 5kg 2.5 1,000.00 2,500.00",
                                 "Oil + Gas 3 0.00 0.00", "Product 1 — —", "GHS 2,510.00", "GHS 500.00", "GHS 2,010.00"})
            QVERIFY2(text.contains(QString::fromUtf8(want)), qPrintable(QString::fromUtf8(want) + u" in " + text));
    }

    // After goods went back the bill owes less than total less paid: every
    // output shows what the bill itself owes.
    void balanceIsTheBillsOwn_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<bool>("payable");
        // Total less paid would be 350; the 270 given in the record has to win.
        QTest::newRow("after a return") << QByteArray(R"({"purchaseNo":"PUR-7","total":400,"amountPaid":50,"balance":270})")
                                        << "GHS 270.00" << true;
        // A balance of 0 is a figure and not a gap. Taking it for missing would bring back 350 and
        // offer to pay a bill that owes nothing.
        QTest::newRow("returned down to what was paid")
            << QByteArray(R"({"purchaseNo":"PUR-7","total":400,"amountPaid":50,"balance":0})") << "GHS 0.00" << false;
        // The key is absent here, so the balance is worked out: 400 - 50 = 350.
        QTest::newRow("no balance given") << QByteArray(R"({"purchaseNo":"PUR-7","total":400,"amountPaid":50})")
                                          << "GHS 350.00" << true;
    }
    void balanceIsTheBillsOwn()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, balance);
        QFETCH(bool, payable);
        const PurchaseRecord r = record(json.constData());
        const DocData d = purchaseDocument(r, QStringLiteral("GHS"), kNow);
        // The balance has to be the last of the totals. A row added after it in purchaseDocument
        // would break this check.
        QCOMPARE(d.totals.last(), DocTotal("Balance", balance, true));
        // The message ends with a line break after the balance, so nothing may follow that line.
        QVERIFY(purchaseMessage(r, QStringLiteral("Shop"), QStringLiteral("GHS")).endsWith("Balance: " + balance + u'\n'));
        QCOMPARE(purchaseActions(r, true).pay, payable);
    }

    void whatsappText()
    {
        const QString text = purchaseMessage(record(kPurchase), QStringLiteral("Ama's Shop"), QStringLiteral("GHS"));
        // The text differs from the printed receipt in its lines. Unit costs have no thousands
        // separator (1000.00), and a cost of 0 is left out just like an unknown one, so "Oil +
        // Gas" shows its quantity alone. The totals keep the separator. WhatsApp shows the words
        // between the asterisks in bold.
        QCOMPARE(text, QStringLiteral("*Ama's Shop — Goods Receipt PUR-0042*\n"
                                      "Supplier: Kasapreko & Sons\n"
                                      "\n"
                                      "Rice 5kg  2.5 x 1000.00\n"
                                      "Oil + Gas  3\n"
                                      "Product  1\n"
                                      "\n"
                                      "Total: GHS 2,510.00\n"
                                      "Paid: GHS 500.00\n"
                                      "Balance: GHS 2,010.00\n"));
        const QUrl link = messaging::whatsappLink(QStringLiteral("wa.me"), QString(), text);
        const QByteArray encoded = link.toEncoded();
        // The dash goes out as the three bytes of its UTF-8 form, %E2%80%94, and blanks as %20.
        // The asterisks and the apostrophe stay as they are.
        QVERIFY2(encoded.startsWith("https://wa.me/?text=*Ama's%20Shop%20%E2%80%94%20Goods"), encoded.constData());
        QVERIFY(encoded.contains("Kasapreko%20%26%20Sons%0A"));
        QVERIFY(encoded.contains("Oil%20%2B%20Gas"));
        QVERIFY(encoded.endsWith("2%2C010.00%0A"));
        // These three would damage the text if they stood bare in the query: # starts the fragment
        // and cuts the rest off, & starts another parameter, and + may be read as a blank.
        QVERIFY(!encoded.contains('#') && !encoded.contains('+') && !encoded.contains('&'));
        // Skips the five characters of "text=" and checks the way back: the decoded link must hold
        // the message unchanged, line breaks included.
        QCOMPARE(link.query(QUrl::FullyDecoded).mid(5), text);

        // With no movements the blank lines before and after them both stay, so two empty lines
        // stand between supplier and total. The supplier line stays too, with nothing after its
        // label.
        const QString bare = purchaseMessage(record(R"({"purchaseNo":"PUR-1"})"), QStringLiteral("S"), QStringLiteral("GHS"));
        QVERIFY(bare.startsWith(QStringLiteral("*S — Goods Receipt PUR-1*\nSupplier: \n\n\nTotal: ")));
    }

    void repricing_data()
    {
        QTest::addColumn<double>("oldCost");
        QTest::addColumn<double>("newCost");
        // The starts are listed in the order of kTiers: Retail first, then Wholesale.
        QTest::addColumn<QList<double>>("starts");
        // The ratio of price to cost is kept. Retail went for 12 at cost 10, a factor of 1.2, so
        // 12.5 x 1.2 = 15. Wholesale went for 15, a factor of 1.5, so 12.5 x 1.5 = 18.75.
        QTest::newRow("cost 10 to 12.50: 15 to 18.75") << 10.0 << 12.5 << QList<double>{12.5 * 1.2, 18.75};
        // An old cost of 0 gives no ratio to carry over, since it would mean dividing by zero.
        QTest::newRow("old cost 0: the old prices") << 0.0 << 12.5 << QList<double>{12.0, 15.0};
        // Keeping the ratio over a new cost of 0 would suggest giving the goods away, so the old
        // prices stay.
        QTest::newRow("new cost 0: the old prices") << 10.0 << 0.0 << QList<double>{12.0, 15.0};
    }
    void repricing()
    {
        QFETCH(double, oldCost);
        QFETCH(double, newCost);
        QFETCH(QList<double>, starts);
        // Wholesale has two quantity breaks: the last listed is its price.
        const Product p = priced(oldCost, {level("t-whole", 14, 1), level("t-retail", 12), level("t-whole", 15, 10),
                                           level("t-gone", 99)});
        // The namespace has to be written out: inside this class the plain name repricing means
        // the test slot and hides the function. The empty last argument means no price was chosen
        // earlier.
        const Repricing r = purchasing::repricing(p, kTiers, newCost, {});
        QCOMPARE(r.tiers.size(), 2); // a tier the business no longer lists is not offered
        // The product lists Wholesale first, so Retail in front shows that the result follows the
        // order of kTiers.
        QCOMPARE(r.tiers[0].name, QStringLiteral("Retail"));
        // 15 is the level for 10 pieces and stands after the 14 for single ones.
        QCOMPARE(r.tiers[1].oldPrice, 15.0);
        QCOMPARE(r.tiers[0].start, starts[0]);
        QCOMPARE(r.tiers[1].start, starts[1]);
    }

    void repricingKeepsAnEarlierChoiceAndPositivePrices()
    {
        const Product p = priced(10, {level("t-retail", 12), level("t-whole", 15)});
        // A price already chosen for a tier replaces its suggestion: Wholesale starts at 17
        // although the markup alone would give 18.75. Retail has no earlier choice and still gets
        // 12 / 10 x 12.5 = 15.
        const Repricing r = purchasing::repricing(p, kTiers, 12.5, {{QStringLiteral("t-whole"), 17}});
        QCOMPARE(r.tiers[0].start, 15.0);
        QCOMPARE(r.tiers[1].start, 17.0);
        const QList<std::pair<QString, double>> kept{{QStringLiteral("t-whole"), 18.75}};
        // The typed texts are matched to the tiers by position. A blank one drops its tier from
        // the result, and blanks around a number do no harm.
        QCOMPARE(chosenTierPrices(r.tiers, {QStringLiteral(""), QStringLiteral(" 18.75 ")}), kept);
        QVERIFY(chosenTierPrices(r.tiers, {QStringLiteral("0"), QStringLiteral("-3")}).isEmpty());
        // A comma is not taken as a decimal point. The text "1,5" is refused as a whole and read
        // neither as 1.5 nor as 15.
        QVERIFY(chosenTierPrices(r.tiers, {QStringLiteral("abc"), QStringLiteral("1,5")}).isEmpty());
    }

    void markupsAndNote()
    {
        // Markup is measured over cost, not over price: (15 - 10) / 10 = 50%. Measured over the
        // price it would be 33%.
        QCOMPARE(markupText(15, 10), QStringLiteral("50%"));
        QCOMPARE(markupText(18.75, 12.5), QStringLiteral("50%"));
        QCOMPARE(markupText(0, 12.5), QStringLiteral("-100%"));
        // Over a cost of 0 no percentage exists, so the text is empty.
        QCOMPARE(markupText(15, 0), QString());
        // A move of 0.004 would not show in two decimals and counts as no move. The next case
        // moves by 0.01 and gets the note that names both costs.
        QCOMPARE(costMovedNote(10, 10.004, QStringLiteral("GHS")), QStringLiteral("Set what each tier should sell for."));
        QCOMPARE(costMovedNote(10, 10.01, QStringLiteral("GHS")),
                 QStringLiteral("Cost moved GHS 10.00 to GHS 10.01. Each tier is suggested at the margin it used to "
                                "earn - change any of them."));
        // A product that had no cost before has no old margin to speak of, so the plain prompt is
        // used although the cost went from 0 to 5.
        QCOMPARE(costMovedNote(0, 5, QStringLiteral("GHS")), QStringLiteral("Set what each tier should sell for."));
    }

    void foreignLandedCostIsConvertedFirst()
    {
        // USD 1.00 landed at a rate of 12.5: the business cost is 12.50, and the
        // tier keeps its markup over that, not over 1.00.
        const double cost = landedInBase(1.0, true, 12.5);
        QCOMPARE(cost, 12.5);
        // The flag decides, not the rate: a receipt in the business's own currency stays at 1.0
        // even with a rate of 12.5 beside it.
        QCOMPARE(landedInBase(1.0, false, 12.5), 1.0);
        // The product has no Retail price, so Retail takes no place in the result and the first
        // tier is Wholesale: 15 / 10 x 12.5 = 18.75. Had the cost stayed at 1.00, the suggestion
        // would have been 1.50.
        const Repricing r = purchasing::repricing(priced(10, {level("t-whole", 15)}), kTiers, cost, {});
        QCOMPARE(r.tiers[0].start, 18.75);
    }
};

// Runs with a QCoreApplication and needs no display; the page is drawn by the outside browser. The
// moc file is included last because the class is declared in this source file and must be known
// before its generated code.
QTEST_GUILESS_MAIN(TestPurchaseOutputs)
#include "tst_purchase_outputs.moc"
