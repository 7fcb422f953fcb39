// The reports against the stand-in running as its own process, with its
// demo business: at a location of their own, two sales made at the till (by
// two cashiers, as the till uploads them) show once "Refresh" is pressed;
// the analytics revenue equals the total of the invoices listed for the same
// period; and the salesperson table's revenue total, added from the numbers
// behind its cells, reads as the summary's revenue where adding its rounded
// texts would not. At a new location, goods received part paid and a sale
// show in "Purchases Summary" after "Refresh", and the payments, the stock
// value and the supplier's statement agree with the stand-in's own records.
#include "features/reports/loading/reports_state.h"
#include "features/reports/reports_screen.h"
#include "features/reports/views/report_hero_view.h"
#include "features/reports/views/summary_box.h"

#include "services/reports/reports_service.h"
#include "shared/ui/block_table.h"
#include "shared/ui/stat_card.h"

#include "signed_in_rig.h"
#include "standin_process.h"
#include "task_wait.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <QToolButton>
#include <cmath>

using namespace tandivo;
using namespace tandivo::reports;
using namespace tandivo::test;
namespace bj = boost::json;

namespace {

struct StandaloneRig : ScreenRig
{
    QTemporaryDir dir;
    StandinProcess service{dir.path()};
    std::string admin = service.signIn(kDemoAdmin);

    StandaloneRig()
    {
        client.setBaseUrl(service.baseUrl());
        store.set(Session::tokenKey, QString::fromStdString(admin));
        prefs.setValue(QStringLiteral("userId"), QStringLiteral("u-admin"));
        prefs.setValue(QStringLiteral("userName"), QStringLiteral("Owner"));
        prefs.setValue(QStringLiteral("role"), QStringLiteral("ADMIN"));
        wait(session.restore());
        client.setToken(QString::fromStdString(admin));
        wait(scope.settings().load());
        navigator.resize(1366, 768);
    }
    ~StandaloneRig() { QTRY_COMPARE_WITH_TIMEOUT(client.unfinished(), 0, 10000); }

    // A sale of one line at the till of `branch`, uploaded as the till does.
    void sellAtTheTill(const std::string &token, const std::string &branch, const std::string &uuid,
                       double price)
    {
        const bj::object line{{"productId", "prod-001"},
                              {"variantId", nullptr},
                              {"description", "Coca-Cola 500ml"},
                              {"quantity", 1},
                              {"unitPrice", price},
                              {"discountPct", 0},
                              {"taxRate", 0}};
        const bj::object sale{
            {"entity", "sales_order"},
            {"deviceId", "till-1"},
            {"payload", bj::object{{"type", "INVOICE"},
                                   {"branchId", branch},
                                   {"customerId", nullptr},
                                   {"splits", bj::array{bj::object{{"method", "cash"}, {"amount", price}}}},
                                   {"lines", bj::array{line}},
                                   {"amountPaid", price},
                                   {"clientUuid", uuid}}}};
        const Answer pushed = service.send("POST", "/sync/push", bj::array{sale}, token);
        if (pushed.status != 200)
            qFatal("the till's upload was refused: %s", pushed.body.c_str());
    }
    void settle(ReportsScreen *screen)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!screen->state().isLoading() && screen->isReportShown(), 20000);
    }
};

} // namespace

class TestReportsStandin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void salesOfTheTillInTheReports()
    {
        StandaloneRig rig;
        const Answer made = rig.service.send(
            "POST", "/branches", bj::object{{"name", "Airport kiosk"}, {"code", "AIR"}}, rig.admin);
        QCOMPARE(made.status, 201);
        const std::string branch = std::string(made.json().at("id").as_string());

        auto *screen = rig.open<ReportsScreen>(QStringLiteral("salesperson"));
        rig.settle(screen);
        QComboBox *location = rig.child<QComboBox>("reportLocation");
        const int kiosk = location->findText(QStringLiteral("Airport kiosk"));
        QVERIFY(kiosk > 0);
        location->setCurrentIndex(kiosk);
        Q_EMIT location->activated(kiosk);
        rig.settle(screen);
        // Nothing sold there yet.
        QCOMPARE(rig.child<ui::BlockTable>("reportTable_0")->model()->bodyRowCount(), 0);

        // Two cashiers sell at the kiosk: 10.40 each.
        rig.sellAtTheTill(rig.service.signIn(kDemoCashier), branch, "till-sale-1", 10.4);
        rig.sellAtTheTill(rig.admin, branch, "till-sale-2", 10.4);
        rig.child<QToolButton>("refreshReports")->click();
        rig.settle(screen);
        const QStringList rows = tableRows(rig.child<ui::BlockTable>("reportTable_0")->view());
        QCOMPARE(rows.size(), 3);
        QVERIFY2(rows.at(0).contains(QStringLiteral("| 1 | GHS 10 |")), qPrintable(rows.join(u'\n')));
        QVERIFY2(rows.at(1).contains(QStringLiteral("| 1 | GHS 10 |")), qPrintable(rows.join(u'\n')));
        // The totals row adds the numbers (20.80), not the texts (10 + 10).
        QVERIFY2(rows.at(2).startsWith(QStringLiteral("Total \u00b7 2 rows | 2 | GHS 21 | ")),
                 qPrintable(rows.at(2)));

        rig.child<QAbstractButton>("reportEntry_sales_summary")->click();
        rig.settle(screen);
        const QList<SummaryBox::Line> summary = rig.child<SummaryBox>("reportSummary_0")->lines();
        QCOMPARE(summary.at(0),
                 std::make_pair(QStringLiteral("Revenue (incl. tax)"), QStringLiteral("GHS 21")));
        QCOMPARE(summary.at(5), std::make_pair(QStringLiteral("Orders"), QStringLiteral("2")));

        // The same period over every location: revenue is what the invoices add up to.
        const ReportPeriod period = screen->state().period();
        ReportsService service(rig.client);
        const AnalyticsAsk all{period, std::nullopt};
        const double revenue = wait(service.analytics(all))->sales.totalRevenue;
        const InvoicesAsk listed{period, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
        const std::shared_ptr<const InvoicesAnswer> invoices = wait(service.invoices(listed));
        double sum = 0;
        for (const InvoiceRecord &i : invoices->invoices)
            sum += i.amount;
        QVERIFY(invoices->invoices.size() >= 2);
        QCOMPARE(std::round(sum * 100), std::round(revenue * 100));
        QCOMPARE(std::round(invoices->totals.amount * 100), std::round(revenue * 100));
    }

    void purchasesPaymentsAndStockAgreeWithTheRecords()
    {
        StandaloneRig rig;
        const Answer made = rig.service.send(
            "POST", "/branches", bj::object{{"name", "Harbour store"}, {"code", "HBR"}}, rig.admin);
        QCOMPARE(made.status, 201);
        const std::string branch = std::string(made.json().at("id").as_string());
        const Answer supplier =
            rig.service.send("POST", "/suppliers", bj::object{{"name", "Harbour Traders"}}, rig.admin);
        QCOMPARE(supplier.status, 201);
        const std::string supplierId = std::string(supplier.json().at("id").as_string());

        auto *screen = rig.open<ReportsScreen>(QStringLiteral("purchases_summary"));
        rig.settle(screen);
        QComboBox *location = rig.child<QComboBox>("reportLocation");
        const int harbour = location->findText(QStringLiteral("Harbour store"));
        location->setCurrentIndex(harbour);
        Q_EMIT location->activated(harbour);
        rig.settle(screen);
        const auto tile = [&rig](int i) {
            return rig.child<ui::StatCard>(qPrintable(QStringLiteral("reportKpi_%1").arg(i)))->figure();
        };
        QCOMPARE(tile(0), QStringLiteral("GHS 0"));

        // 12 received at 2.50 (30.00), 10 paid on delivery; one sold at the till for 10.40 in cash.
        const Answer received = rig.service.send(
            "POST", "/purchases/receive",
            bj::object{{"branchId", branch},
                       {"supplierId", supplierId},
                       {"amountPaid", 10},
                       {"lines", bj::array{bj::object{
                                     {"productId", "prod-001"}, {"quantity", 12}, {"unitCost", 2.5}}}},
                       {"clientUuid", "harbour-receipt"}},
            rig.admin);
        QCOMPARE(received.status, 201);
        rig.sellAtTheTill(rig.admin, branch, "harbour-sale", 10.4);
        rig.child<QToolButton>("refreshReports")->click();
        rig.settle(screen);
        QCOMPARE(tile(0), QStringLiteral("GHS 30")); // purchases at cost
        QCOMPARE(tile(1), QStringLiteral("12"));     // units received
        QCOMPARE(tile(2), QStringLiteral("GHS 10")); // paid
        QCOMPARE(tile(3), QStringLiteral("GHS 20")); // still owed
        QVERIFY(rig.child<QWidget>("reportHeadline"));

        ReportsService service(rig.client);
        const AnalyticsAsk there{screen->state().period(), QString::fromStdString(branch)};
        const std::shared_ptr<const AnalyticsAnswer> a = wait(service.analytics(there));
        // Payments: the till's one sale.
        QCOMPARE(a->payments.total, 10.4);
        QCOMPARE(a->payments.byMethod.size(), 1);
        QCOMPARE(a->payments.byMethod.first().method, QStringLiteral("cash"));
        QCOMPARE(a->payments.detail.size(), 1);
        // Stock: what the stand-in's stock items hold there, at the cost the receipt set.
        const bj::value items = rig.service.get("/stock/items?branchId=" + branch, rig.admin).json();
        double held = 0;
        for (const bj::value &i : items.as_array())
            if (i.as_object().at("productId").as_string() == "prod-001")
                held += i.as_object().at("quantity").to_number<double>();
        QCOMPARE(held, 11.0);
        QCOMPARE(a->stock.stockDetail.size(), 1);
        QCOMPARE(a->stock.stockDetail.first().qty, held);
        QCOMPARE(a->stock.stockDetail.first().valueCost, held * 2.5);
        QCOMPARE(a->stock.totalCost, held * 2.5);
        // The supplier's statement: the bill's balance as the stand-in keeps it.
        const double balance = received.json().at("balance").to_number<double>();
        QCOMPARE(a->purchases.supplierStatements.size(), 1);
        const SupplierStatement &statement = a->purchases.supplierStatements.first();
        QCOMPARE(statement.name, QStringLiteral("Harbour Traders"));
        QCOMPARE(statement.purchased, 30.0);
        QCOMPARE(statement.paid, 10.0);
        QCOMPARE(statement.balance, balance);
    }
};

QTEST_MAIN(TestReportsStandin)
#include "tst_reports_standin.moc"
