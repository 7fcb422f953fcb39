// The stand-in's recorded sales documents: the demo documents listed by type
// and number with the user who recorded each, one document, refunds kept
// once per client UUID, and the refusals of a refund that names no invoice
// or no quantity.
#include "standin_case.h"

#include <boost/json.hpp>

#include <QTest>

using namespace tandivo::test;
namespace bj = boost::json;

namespace {

// Builds a whole refund body in which just the document refunded, the lines and the UUID vary;
// branch, customer and method stay fixed. It names no user, so the name the service records can't
// come from this body.
bj::object refund(bj::value of, bj::array lines, std::string uuid)
{
    return bj::object{{"type", "REFUND"},  {"branchId", "br-accra"}, {"customerId", nullptr},
                      {"refundOfId", of},  {"method", "Card"},       {"lines", std::move(lines)},
                      {"clientUuid", uuid}};
}

// Price 10 with 15 % tax and no discount makes a line worth 11.5 times its quantity. A quantity of
// 0 leaves the rest of the line valid, so a refusal can be put down to the quantity.
bj::object line(double quantity)
{
    return bj::object{
        {"productId", "prod-001"}, {"variantId", nullptr}, {"description", "Item"}, {"quantity", quantity},
        {"unitPrice", 10},         {"discountPct", 0},     {"taxRate", 15}};
}

} // namespace

class TestStandinSalesDocuments : public StandinCase
{
    Q_OBJECT

private Q_SLOTS:
    void listsByTypeAndNumber()
    {
        // Without a token the list is refused before any document is shown; the requests below all
        // carry one.
        QCOMPARE(m_service->get("/sales-orders").status, 401);
        const bj::array all = m_service->get("/sales-orders", m_token).json().as_array();
        // A lower bound, so that more demo documents can be added without changing this test.
        QVERIFY(all.size() >= 4);
        for (const bj::value &d : all) {
            QVERIFY(d.at("branchId").is_string());
            QVERIFY(!d.at("user").at("name").as_string().empty());
        }
        const bj::array invoices = m_service->get("/sales-orders?type=INVOICE", m_token).json().as_array();
        // The list must be neither empty nor complete: an empty answer would pass the loop below
        // without checking a single document.
        QVERIFY(!invoices.empty() && invoices.size() < all.size());
        for (const bj::value &d : invoices)
            QCOMPARE(d.at("type").as_string(), "INVOICE");
        // The number is asked for in lower case and recorded in upper case, so the match must
        // ignore case.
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
        // Built once and sent twice, so that both requests carry the same UUID and the same
        // content.
        const bj::object body =
            refund("so-demo-1", bj::array{line(1)}, "7d0b1c39-0000-4000-8000-000000000001");
        const Answer first = m_service->send("POST", "/sales-orders", body, m_token);
        QCOMPARE(first.status, 201);
        // One item at 10 plus 15 % tax: 10 + 1.5 = 11.5. The body carries no total, so the service
        // has to work it out.
        QCOMPARE(first.json().at("total").to_number<double>(), 11.5);
        QCOMPARE(first.json().at("user").at("name").as_string(), "Kojo Asante");
        const Answer again = m_service->send("POST", "/sales-orders", body, m_token);
        // 201 means recorded now, 200 means already recorded. The id must be that of the first
        // answer.
        QCOMPARE(again.status, 200);
        QCOMPARE(again.json().at("id"), first.json().at("id"));
        const bj::array refunds = m_service->get("/sales-orders?type=REFUND", m_token).json().as_array();
        // Counts every refund the service holds, so a refund recorded on it before this point
        // would break the test.
        QCOMPARE(refunds.size(), size_t(1));
        // Another UUID is another refund.
        QCOMPARE(m_service
                     ->send("POST", "/sales-orders",
                            refund("so-demo-1", bj::array{line(1)}, "7d0b1c39-0000-4000-8000-000000000002"),
                            m_token)
                     .status,
                 201);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("of");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<bool>("noLines");
        QTest::addColumn<QString>("error");
        // A document of the wrong type and one that doesn't exist are refused with the same
        // message.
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
        // With noLines set the quantity of the row is ignored and an empty array is sent, not a
        // missing one.
        const bj::array lines = noLines ? bj::array() : bj::array{line(quantity)};
        // The UUID is made from the document alone, so the last two rows share "refused-so-demo-1"
        // and still expect different messages: a refusal must not be kept as the answer for its
        // UUID.
        const Answer a = m_service->send(
            "POST", "/sales-orders",
            refund(bj::string(of.toStdString()), lines, "refused-" + of.toStdString()), m_token);
        QCOMPARE(a.status, 400);
        QCOMPARE(QString::fromStdString(std::string(a.json().at("error").as_string())), error);
    }
};

QTEST_GUILESS_MAIN(TestStandinSalesDocuments)
#include "tst_standin_sales_documents.moc"
