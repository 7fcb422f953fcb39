// Closing a till shift after sales, against the stand-in process: the
// sales are the till's own documents (with the tenders the payment dialog
// answers), uploaded as the outbox uploads them; the variance counts the
// cash they took, whatever else paid for them.
#include "pos_fixtures.h"
#include "standin_process.h"

#include "core/json_writer.h"
#include "features/pos/checkout/sale_document.h"
#include "features/pos/checkout/tenders.h"

#include <boost/json.hpp>

#include <QTemporaryDir>
#include <QTest>

using namespace tandivo;
using namespace tandivo::pos;
using namespace tandivo::test;
namespace bj = boost::json;

namespace {

using Tenders = QList<Tender>;

// One sale of a single line at `total`, paid with the typed tenders.
struct Sale
{
    double total;
    // Amounts as the cashier typed them, so their sum may exceed `total`; saleOf() cuts them down
    // to what the sale keeps.
    Tenders typed;
};

// Settles the typed tenders the way the checkout does, then builds the till's own sale document
// for one line of quantity 1 priced at the whole total. `n` must differ between the sales of one
// shift, because it ends the client uuid.
bj::object saleOf(const Sale &sale, const QString &shiftId, int n)
{
    auto line = std::make_shared<CartLine>();
    line->product = product(QStringLiteral("prod-001"));
    line->quantity = 1;
    line->unitPrice = sale.total;
    const Settlement settled = settleTenders(sale.typed, sale.total);
    const PaymentResult paid{appliedTenders(sale.typed, sale.total), settled.change, {}};
    bj::object doc = saleDocument({line}, {std::nullopt}, paid, sale.total,
                                  SaleContext{.branchId = QStringLiteral("br-accra"), .shiftId = shiftId})
                         .toJson();
    // Set after toJson() so it replaces any uuid there; shift id plus `n` keeps sales apart across
    // rows, which share one service.
    doc["clientUuid"] = "shift-sale-" + shiftId.toStdString() + "-" + std::to_string(n);
    return doc;
}

} // namespace

class TestShiftClose : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed first, while the directory it was given still
    // exists.
    std::unique_ptr<StandinProcess> m_service;
    std::string m_token;

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<StandinProcess>(m_dir.path());
        m_token = m_service->signIn(kDemoCashier);
    }
    void cleanupTestCase() { QCOMPARE(m_service->stop(), 0); }

    // A float of 100.00; each row opens its own shift, sells, counts and closes.
    void varianceCountsTheCashTaken_data()
    {
        QTest::addColumn<QList<Sale>>("sales");
        QTest::addColumn<double>("counted");
        QTest::addColumn<double>("variance");
        const QString cash = tender::cash, card = tender::card, voucher = tender::voucher;
        const Sale cashSale{43.27, {{cash, 50}}};                   // 43.27 into the drawer
        const Sale split{43.27, {{card, 20}, {cash, 30}}};          // 23.27
        // 35 is typed for a total of 20: the voucher covers 15, so only 5 of the cash stays in the
        // drawer.
        const Sale voucherSale{20, {{cash, 20}, {voucher, 15}}};    // 5.00
        const Sale cardOnly{12, {{card, 12}}};                      // nothing
        QTest::newRow("no sales") << QList<Sale>{} << 100.0 << 0.0;
        QTest::newRow("a cash sale") << QList<Sale>{cashSale} << 143.27 << 0.0;
        QTest::newRow("a split sale") << QList<Sale>{split} << 123.27 << 0.0;
        QTest::newRow("a voucher sale with the cash typed over") << QList<Sale>{voucherSale} << 105.0 << 0.0;
        // Expected cash is 100 + 43.27 + 23.27 + 5 + 0 = 171.54; counting 169.25 leaves a variance
        // of -2.29.
        QTest::newRow("cash, split, voucher and card, short")
            << QList<Sale>{cashSale, split, voucherSale, cardOnly} << 169.25 << -2.29;
    }
    void varianceCountsTheCashTaken()
    {
        QFETCH(QList<Sale>, sales);
        QFETCH(double, counted);
        QFETCH(double, variance);
        const Answer opened =
            m_service->send("POST", "/shifts/open", bj::object{{"openingFloat", 100.0}}, m_token);
        QCOMPARE(opened.status, 201);
        const std::string shiftId(opened.json().at("id").as_string());
        bj::array upload;
        int n = 0;
        for (const Sale &sale : sales)
            upload.push_back(bj::object{{"entity", "sales_order"},
                                        {"deviceId", "till-1"},
                                        {"payload", saleOf(sale, QString::fromStdString(shiftId), ++n)}});
        // With no sales this still pushes an empty array, and the loop over the results then has
        // nothing to check.
        const Answer pushed = m_service->send("POST", "/sync/push", upload, m_token);
        QCOMPARE(pushed.status, 200);
        // Kept in a named value because the loop walks a reference into it, which a temporary
        // would not outlive.
        const bj::value results = pushed.json();
        // A sale that was not applied would make the variance below wrong for another reason, so
        // it fails here first.
        for (const bj::value &r : results.at("results").as_array())
            QCOMPARE(std::string(r.at("status").as_string()), std::string("applied"));
        const Answer closed =
            m_service->send("POST", "/shifts/" + shiftId + "/close", bj::object{{"countedCash", counted}}, m_token);
        QCOMPARE(closed.status, 200);
        // QCOMPARE compares doubles by relative difference, which breaks down when one side is
        // 0.0. Adding 1 to both moves the zero rows to about 1, so rounding noise passes while a
        // cent still fails.
        QCOMPARE(closed.json().at("variance").to_number<double>() + 1, variance + 1);
    }
};

QTEST_GUILESS_MAIN(TestShiftClose)
#include "tst_pos_shift_close.moc"
