// The stand-in's recorded sales documents: the demo documents listed by type
// and number with the user who recorded each, one document, refunds kept
// once per client UUID, and the refusals of a refund that names no invoice
// or no quantity, or takes back more than is left of what was sold and paid.
#include "standin_case.h"

#include <boost/json.hpp>

#include <QTest>

using namespace tandivo::test;
namespace bj = boost::json;

namespace {

// The document to refund is taken as a JSON value, so callers pass a literal or a bj::string. No
// paid amount is sent: what is given back has to follow from the lines.
bj::object refund(bj::value of, bj::array lines, std::string uuid)
{
    return bj::object{{"type", "REFUND"},  {"branchId", "br-accra"}, {"customerId", nullptr},
                      {"refundOfId", of},  {"method", "Card"},       {"lines", std::move(lines)},
                      {"clientUuid", uuid}};
}

// A made-up line, not copied from an invoice. It serves the refusals, where the quantity is the
// only part that varies.
bj::object line(double quantity)
{
    return bj::object{
        {"productId", "prod-001"}, {"variantId", nullptr}, {"description", "Item"}, {"quantity", quantity},
        {"unitPrice", 10},         {"discountPct", 0},     {"taxRate", 15}};
}

// One line of an invoice as the refund copies it, with the quantity that comes back.
bj::object refundLine(const bj::object &sold, double quantity)
{
    bj::object l;
    // These members are copied unchanged, because a refund line whose price differs from the one
    // sold is refused. Computed members such as a line total are left out. at() throws if the sold
    // line lacks one of the six.
    for (const char *key : {"productId", "variantId", "description", "unitPrice", "discountPct", "taxRate"})
        l[key] = sold.at(key);
    l["quantity"] = quantity;
    return l;
}

} // namespace

// m_service and m_token are not declared here; they come from StandinCase. The slots run in the
// order they are declared and share the records: refundKeptOncePerClientUuid expects exactly one
// refund in the whole list after its repeat, so it has to stay ahead of
// refundsStayWithinTheInvoice, which adds more.
class TestStandinSalesDocuments : public StandinCase
{
    Q_OBJECT

private Q_SLOTS:
    void listsByTypeAndNumber()
    {
        QCOMPARE(m_service->get("/sales-orders").status, 401);
        const bj::array all = m_service->get("/sales-orders", m_token).json().as_array();
        QVERIFY(all.size() >= 4);
        for (const bj::value &d : all) {
            QVERIFY(d.at("branchId").is_string());
            QVERIFY(!d.at("user").at("name").as_string().empty());
        }
        const bj::array invoices = m_service->get("/sales-orders?type=INVOICE", m_token).json().as_array();
        // The list must be shorter than the full one but not empty; the loop below would pass on
        // an empty list without checking anything.
        QVERIFY(!invoices.empty() && invoices.size() < all.size());
        for (const bj::value &d : invoices)
            QCOMPARE(d.at("type").as_string(), "INVOICE");
        // The number is asked for in small letters and found in capitals. Exactly one document may
        // match.
        const bj::array one = m_service->get("/sales-orders?orderNo=inv-1001", m_token).json().as_array();
        QCOMPARE(one.size(), size_t(1));
        QCOMPARE(one[0].at("orderNo").as_string(), "INV-1001");
        const Answer whole = m_service->get("/sales-orders/so-demo-1", m_token);
        QCOMPARE(whole.status, 200);
        QCOMPARE(whole.json().at("lines").as_array().size(), size_t(2));
        QCOMPARE(m_service->get("/sales-orders/nothing", m_token).status, 404);
    }

    void refundKeptOncePerClientUuid()
    {
        // The first sold line of the demo invoice. This test takes back one unit of it twice under
        // two UUIDs, so at least 2 must have been sold.
        const bj::object sold =
            m_service->get("/sales-orders/so-demo-1", m_token).json().at("lines").as_array()[0].as_object();
        const bj::object body =
            refund("so-demo-1", bj::array{refundLine(sold, 1)}, "7d0b1c39-0000-4000-8000-000000000001");
        const Answer first = m_service->send("POST", "/sales-orders", body, m_token);
        QCOMPARE(first.status, 201);
        // One unit with its tax: a price of 10 at 15 % would give 11.5. The discount is not in the
        // sum, so the demo line has to be one sold without any.
        QCOMPARE(first.json().at("total").to_number<double>(),
                 sold.at("unitPrice").to_number<double>() * (1 + sold.at("taxRate").to_number<double>() / 100));
        QCOMPARE(first.json().at("user").at("name").as_string(), "Kojo Asante");
        const Answer again = m_service->send("POST", "/sales-orders", body, m_token);
        // The same body again gets 200 and the same id, so the repeat has not taken back a second
        // unit.
        QCOMPARE(again.status, 200);
        QCOMPARE(again.json().at("id"), first.json().at("id"));
        // Counts the refunds of all invoices, so it holds only while no other test has made one
        // before.
        const bj::array refunds = m_service->get("/sales-orders?type=REFUND", m_token).json().as_array();
        QCOMPARE(refunds.size(), size_t(1));
        // Another UUID is another refund.
        QCOMPARE(m_service
                     ->send("POST", "/sales-orders",
                            refund("so-demo-1", bj::array{refundLine(sold, 1)},
                                   "7d0b1c39-0000-4000-8000-000000000002"),
                            m_token)
                     .status,
                 201);
    }

    // A paid invoice of two lines, refunded in steps: each step takes back
    // (quantity of the first line, of the second); a refused step changes
    // neither the invoice nor the stock.
    void refundsStayWithinTheInvoice()
    {
        const bj::array products = m_service->get("/products", m_token).json().as_array();
        // Products without variants, so the lines can carry a null "variantId" and the stock is
        // found by product id alone.
        std::vector<bj::object> plain;
        for (const bj::value &p : products) {
            if (p.at("variants").as_array().empty())
                plain.push_back(p.as_object());
        }
        QVERIFY(plain.size() >= 2);
        const auto soldLine = [](const bj::object &product, double quantity, double price, double tax) {
            return bj::object{{"productId", product.at("id")}, {"variantId", nullptr},
                              {"description", product.at("name")}, {"quantity", quantity},
                              {"unitPrice", price}, {"discountPct", 0}, {"taxRate", tax}};
        };
        // Paid in full: 3 x 10 plus 15 % is 34.5, and 1 x 20 without tax makes 54.5. A balance
        // left open could limit the refunds and blur what the steps below check.
        const bj::object sale{{"type", "INVOICE"},
                              {"branchId", "br-accra"},
                              {"customerId", nullptr},
                              {"lines", bj::array{soldLine(plain[0], 3, 10, 15), soldLine(plain[1], 1, 20, 0)}},
                              {"amountPaid", 54.5},
                              {"method", "Cash"},
                              {"clientUuid", "refund-steps-invoice"}};
        const Answer made = m_service->send("POST", "/sales-orders", sale, m_token);
        QCOMPARE(made.status, 201);
        const bj::object invoice = made.json().as_object();
        // A reference into "invoice", which has to live as long as the steps use the lines.
        const bj::array &lines = invoice.at("lines").as_array();
        const std::string id(invoice.at("id").as_string());
        // Pulls the stock afresh on each call, because the steps change it. A product without a
        // stock item in this branch counts as 0.
        const auto stockOf = [&](const bj::object &product) {
            const bj::value pulled = m_service->get("/sync/pull?branchId=br-accra", m_token).json();
            for (const bj::value &item : pulled.at("stockItems").as_array()) {
                if (item.at("productId") == product.at("id") && item.at("variantId").is_null())
                    return item.at("quantity").to_number<double>();
            }
            return 0.0;
        };
        // Taken after the sale, so any later difference comes from the refunds alone.
        const double stockBefore = stockOf(plain[0]);

        // "secondPrice" is sent as the unit price of the second line and is used only when
        // "second" is above 0. "error" is compared only when the step is refused, and
        // "invoiceStatus" is what the invoice shows after the step, whether it was taken or not.
        struct Step
        {
            double first, second, secondPrice;
            int status;
            std::string error, invoiceStatus;
        };
        const std::string firstName(plain[0].at("name").as_string());
        // The steps build on each other, so their order matters. 3 of the first product were sold;
        // the first step takes 1 back, so asking for 3 is answered with "Only 2". The third step
        // asks for 25 where 20 was charged. The fourth takes the remaining 2 and 1, after which
        // nothing is left and even a single unit is refused.
        const std::vector<Step> steps{
            {1, 0, 20, 201, "", "PARTLY_REFUNDED"},
            {3, 0, 20, 400, "Only 2 of \"" + firstName + "\" can still be refunded.", "PARTLY_REFUNDED"},
            {0, 1, 25, 400,
             "\"" + std::string(plain[1].at("name").as_string()) + "\" is not a line of this invoice at that price.",
             "PARTLY_REFUNDED"},
            {2, 1, 20, 201, "", "REFUNDED"},
            {1, 0, 20, 400, "This invoice has already been refunded in full.", "REFUNDED"},
        };
        double returned = 0;
        int n = 0;
        for (const Step &step : steps) {
            // A quantity of 0 leaves the line out altogether, since a refund line with 0 would be
            // refused for that reason instead.
            bj::array back;
            if (step.first > 0)
                back.push_back(refundLine(lines[0].as_object(), step.first));
            if (step.second > 0) {
                back.push_back(refundLine(lines[1].as_object(), step.second));
                // Replaces the price copied from the invoice. With 20 this changes nothing; the
                // row with 25 is the one that makes the line differ.
                back.back().as_object()["unitPrice"] = step.secondPrice;
            }
            // Each step has a UUID of its own. With a repeated one, a step could be answered with
            // the refund already kept and never be judged.
            const Answer a = m_service->send("POST", "/sales-orders",
                                             refund(bj::string(id), back, "refund-step-" + std::to_string(++n)),
                                             m_token);
            QCOMPARE(a.status, step.status);
            // Grows only when the step is taken, so after a refusal the stock check below expects
            // the same figure as before. After the fourth step it is 1 + 2 = 3.
            if (step.status == 201)
                returned += step.first;
            else
                QCOMPARE(std::string(a.json().at("error").as_string()), step.error);
            const bj::value now = m_service->get("/sales-orders/" + id, m_token).json();
            QCOMPARE(std::string(now.at("status").as_string()), step.invoiceStatus);
            QCOMPARE(stockOf(plain[0]), stockBefore + returned);
        }
        // Two steps out of five were taken. The filter by invoice keeps out the refunds that other
        // tests made.
        const bj::array refunds =
            m_service->get("/sales-orders?type=REFUND&refundOfId=" + id, m_token).json().as_array();
        QCOMPARE(refunds.size(), size_t(2));

        // What was not paid is not paid back.
        bj::object unpaid = sale;
        // The same sale with nothing paid. It needs a new UUID, or the post would be answered with
        // the paid invoice above.
        unpaid["amountPaid"] = 0;
        unpaid["clientUuid"] = "refund-unpaid-invoice";
        const Answer open = m_service->send("POST", "/sales-orders", unpaid, m_token);
        QCOMPARE(open.status, 201);
        const std::string openId(open.json().at("id").as_string());
        // A sold line at its own price and quantity, so the missing payment is the only ground for
        // refusing it.
        const Answer a = m_service->send(
            "POST", "/sales-orders",
            refund(bj::string(openId), bj::array{refundLine(open.json().at("lines").as_array()[1].as_object(), 1)},
                   "refund-unpaid"),
            m_token);
        QCOMPARE(a.status, 400);
        QCOMPARE(std::string(a.json().at("error").as_string()),
                 std::string("Nothing was paid on this invoice, so nothing can be refunded."));
    }

    // The demo cashier may give at most 10 %: a document of the editor or a
    // sale of the till above it is refused; what offers took is not counted.
    void discountLimit_data()
    {
        // Chooses the route: true uploads the document as a till does, false posts it as the
        // editor does.
        QTest::addColumn<bool>("till");
        QTest::addColumn<double>("discountPct");
        QTest::addColumn<double>("offerPct"); // -1: not sent
        QTest::addColumn<QString>("error");   // "": taken
        const QString refused = QStringLiteral("A discount above 10% is not allowed for this user.");
        // 10 % itself is still allowed; only more than that is refused.
        QTest::newRow("editor at the limit") << false << 10.0 << -1.0 << QString();
        QTest::newRow("editor above it") << false << 20.0 << -1.0 << refused;
        QTest::newRow("till at the limit") << true << 10.0 << -1.0 << QString();
        QTest::newRow("till above it") << true << 20.0 << -1.0 << refused;
        // Of the 25 % the offer accounts for 20, which leaves 5 for the cashier. In the next row
        // 35 less 20 leaves 15, which is above the limit.
        QTest::newRow("till: an offer's part is not the cashier's") << true << 25.0 << 20.0 << QString();
        QTest::newRow("till: above it besides the offer") << true << 35.0 << 20.0 << refused;
    }
    void discountLimit()
    {
        QFETCH(bool, till);
        QFETCH(double, discountPct);
        QFETCH(double, offerPct);
        QFETCH(QString, error);
        // Static, so that each data row gets a UUID of its own; with a shared one a later row
        // could be taken for a repeat.
        static int n = 0;
        const std::string uuid = "discount-limit-" + std::to_string(++n);
        bj::object sold{{"productId", "prod-001"}, {"variantId", nullptr}, {"description", "Item"},
                        {"quantity", 1},           {"unitPrice", 100},      {"discountPct", discountPct},
                        {"taxRate", 0}};
        // A negative value stands for "not sent"; the member is then missing, not 0.
        if (offerPct >= 0)
            sold["offerPct"] = offerPct;
        // Exactly what the document comes to: 100 at 20 % is 80. The amount paid therefore gives
        // no ground of its own for a refusal.
        const double paid = 100 * (1 - discountPct / 100);
        bj::object doc{{"type", "INVOICE"}, {"branchId", "br-accra"}, {"customerId", nullptr},
                       {"lines", bj::array{sold}}, {"amountPaid", paid}, {"clientUuid", uuid}};
        if (till) {
            // A till sale names its payments in "splits", while the editor's document further down
            // names one "method".
            doc["splits"] = bj::array{bj::object{{"method", "Cash"}, {"amount", paid}}};
            const Answer a = m_service->send(
                "POST", "/sync/push",
                bj::array{bj::object{{"entity", "sales_order"}, {"deviceId", "till-1"}, {"payload", doc}}}, m_token);
            // The upload is answered with 200 even when the document in it is refused; the verdict
            // is in the result of that document.
            QCOMPARE(a.status, 200);
            const bj::value results = a.json();
            const bj::object &r = results.at("results").as_array().at(0).as_object();
            QCOMPARE(QString::fromStdString(std::string(r.at("status").as_string())),
                     error.isEmpty() ? QStringLiteral("applied") : QStringLiteral("rejected"));
            if (!error.isEmpty())
                QCOMPARE(QString::fromStdString(std::string(r.at("error").as_string())), error);
            // The rest of the method is the editor's route; without this return the till rows
            // would post the same document a second time.
            return;
        }
        doc["method"] = "Cash";
        const Answer a = m_service->send("POST", "/sales-orders", doc, m_token);
        // A direct post has no result list, so the refusal is the status itself.
        QCOMPARE(a.status, error.isEmpty() ? 201 : 400);
        if (!error.isEmpty())
            QCOMPARE(QString::fromStdString(std::string(a.json().at("error").as_string())), error);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("of");
        QTest::addColumn<double>("quantity");
        // When true, the refund is sent with an empty list and the quantity of the row is not
        // used.
        QTest::addColumn<bool>("noLines");
        QTest::addColumn<QString>("error");
        // A document of the wrong kind and an id that does not exist get the same answer, so both
        // rows expect one text.
        QTest::newRow("a quotation") << "so-demo-3" << 1.0 << false << "A refund must name an invoice.";
        QTest::newRow("no such document") << "nothing" << 1.0 << false << "A refund must name an invoice.";
        QTest::newRow("no lines") << "so-demo-1" << 1.0 << true << "A refund needs at least one line.";
        QTest::newRow("quantity 0") << "so-demo-1" << 0.0 << false
                                    << "Every refund line needs a quantity above 0.";
    }
    void refusals()
    {
        QFETCH(QString, of);
        QFETCH(double, quantity);
        QFETCH(bool, noLines);
        QFETCH(QString, error);
        // A price and tax rate that need not match the invoice do no harm in these rows, as the
        // expected errors concern the document named, the missing lines and the quantity.
        const bj::array lines = noLines ? bj::array() : bj::array{line(quantity)};
        // Both so-demo-1 rows send the same UUID, yet each expects its own error: a refused refund
        // is not kept, so the second is judged anew.
        const Answer a = m_service->send(
            "POST", "/sales-orders",
            refund(bj::string(of.toStdString()), lines, "refused-" + of.toStdString()), m_token);
        QCOMPARE(a.status, 400);
        QCOMPARE(QString::fromStdString(std::string(a.json().at("error").as_string())), error);
    }
};

// No GUI is needed, so a QCoreApplication is enough. The moc output is included below because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestStandinSalesDocuments)
#include "tst_standin_sales_documents.moc"
