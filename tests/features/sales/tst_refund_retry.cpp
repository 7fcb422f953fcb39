// A refund whose answer is lost on the way back, confirmed again by the
// cashier, or followed by another selection or by a restart of the screen:
// the stand-in service keeps one refund per attempt, and the invoice never
// pays back more than was sold. The screen talks to the
// in-process server, which hands every request to the stand-in process and
// loses the first refund's answer after the service has taken it.
#include "screen_rig.h"
#include "standin_process.h"

#include "features/sales/refunds/refund_screen.h"
#include "shared/snack_bar.h"
#include "shared/ui/record_list_view.h"

#include <boost/json.hpp>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

using namespace tandivo;
using namespace tandivo::test;

namespace {

QDialog *openDialog(const ScreenRig &rig, const char *name)
{
    for (QDialog *d : rig.navigator.window()->findChildren<QDialog *>(QLatin1String(name))) {
        if (d->isVisible())
            return d;
    }
    return nullptr;
}

void confirmCash(ScreenRig &rig)
{
    QDialog *dialog = openDialog(rig, "refundConfirmDialog");
    QVERIFY(dialog);
    dialog->findChild<QPushButton *>(QStringLiteral("refundConfirm"))->click();
}

// The in-process server hands every request to the stand-in process; while
// `losing` is set, the service takes each refund and its answer is lost.
void proxy(ScreenRig &rig, StandinProcess &service, const std::string &token, std::atomic<bool> &losing)
{
    rig.server.setFallback([&service, &token, &losing](const RecordedRequest &r) {
        const std::string target = r.rawPath + (r.rawQuery.empty() ? "" : "?" + r.rawQuery);
        if (r.method == "GET") {
            const Answer a = service.get(target, token);
            return Reply::json(a.body, a.status);
        }
        const Answer a = service.send(r.method, target, r.json(), token);
        if (r.method == "POST" && r.path == "/sales-orders" && losing)
            return Reply::drop();
        return Reply::json(a.body, a.status);
    });
}

// Opens the invoice with that number on the refund screen shown.
void openInvoice(ScreenRig &rig, const QString &number)
{
    auto *list = rig.child<ui::RecordListView>("refundSalesList");
    QTRY_COMPARE(list->state(), ui::RecordListView::State::records);
    QLineEdit *search = rig.child<QLineEdit>("refundSalesSearch");
    search->setText(number);
    QTest::keyClick(search, Qt::Key_Return);
    QTRY_COMPARE(list->table()->model()->rowCount(), 1);
    QTRY_COMPARE(list->state(), ui::RecordListView::State::records);
    list->recordActivated(0);
    QTRY_VERIFY(rig.maybeChild<QPushButton>("processRefund") &&
                rig.child<QPushButton>("processRefund")->isVisible());
}

// The quantities the open invoice's lines offer, as typed in their fields.
QString offered(ScreenRig &rig, int lines)
{
    QStringList q;
    for (int i = 0; i < lines; ++i)
        q << rig.child<QLineEdit>(QStringLiteral("refundQty_%1").arg(i).toLatin1().constData())->text();
    return q.join(QLatin1Char(' '));
}

} // namespace

class TestRefundRetry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aLostAnswerRetriedIsOneRefund()
    {
        QTemporaryDir data;
        StandinProcess service(data.path());
        const std::string token = service.signIn(kDemoCashier);
        ScreenRig rig;
        // While set, every refund is taken by the service and its answer lost.
        std::atomic<bool> losing{true};
        rig.server.setFallback([&service, &token, &losing](const RecordedRequest &r) {
            const std::string target = r.rawPath + (r.rawQuery.empty() ? "" : "?" + r.rawQuery);
            if (r.method == "GET") {
                const Answer a = service.get(target, token);
                return Reply::json(a.body, a.status);
            }
            const Answer a = service.send(r.method, target, r.json(), token);
            if (r.method == "POST" && r.path == "/sales-orders" && losing)
                return Reply::drop();
            return Reply::json(a.body, a.status);
        });

        rig.navigator.push(new QWidget); // the till under it
        rig.open<sales::RefundScreen>();
        auto *list = rig.child<ui::RecordListView>("refundSalesList");
        QTRY_COMPARE(list->state(), ui::RecordListView::State::records);
        QLineEdit *search = rig.child<QLineEdit>("refundSalesSearch");
        search->setText(QStringLiteral("INV-1001"));
        QTest::keyClick(search, Qt::Key_Return);
        QTRY_COMPARE(list->table()->model()->rowCount(), 1);
        QTRY_COMPARE(list->state(), ui::RecordListView::State::records);
        list->recordActivated(0);
        QTRY_VERIFY(rig.maybeChild<QPushButton>("processRefund") &&
                    rig.child<QPushButton>("processRefund")->isVisible());
        QPushButton *process = rig.child<QPushButton>("processRefund");

        process->click();
        QTRY_VERIFY(openDialog(rig, "refundConfirmDialog"));
        confirmCash(rig);
        QTRY_VERIFY(SnackBar::current(&rig.navigator) && SnackBar::current(&rig.navigator)->text() ==
                                                             QStringLiteral("No connection to the server."));
        QTRY_VERIFY(process->isEnabled());
        QVERIFY(!openDialog(rig, "receiptDialog"));
        losing = false;

        // The cashier tries again with the same lines.
        process->click();
        QTRY_VERIFY(openDialog(rig, "refundConfirmDialog"));
        confirmCash(rig);
        QTRY_VERIFY(openDialog(rig, "receiptDialog"));

        const auto posts = rig.server.requestsTo("POST", "/sales-orders");
        QCOMPARE(posts.size(), size_t(2));
        for (const RecordedRequest &post : posts)
            QCOMPARE(post.json().at("clientUuid"), posts[0].json().at("clientUuid"));
        const boost::json::array refunds = service.get("/sales-orders?type=REFUND", token).json().as_array();
        QCOMPARE(refunds.size(), size_t(1));
        QCOMPARE(refunds[0].at("refundOfId").as_string(), "so-demo-1");
        QCOMPARE(refunds[0].at("user").at("name").as_string(), "Kojo Asante");

        openDialog(rig, "receiptDialog")->findChild<QPushButton *>("closeReceipt")->click();
        QTRY_COMPARE(rig.navigator.depth(), 1);
        QTRY_COMPARE(rig.client.unfinished(), 0);
        QCOMPARE(service.stop(), 0);
    }

    // 1 of 2 of the first line and the second line are confirmed and the
    // answer is lost; then the screen is closed and opened again (all it
    // held is gone, as after a crash), or the cashier confirms another
    // selection. Either way the lost attempt is settled under its own UUID
    // first, and only what is left is offered and refunded afterwards.
    void aLostAttemptIsSettledFirst_data()
    {
        QTest::addColumn<bool>("reopen");
        QTest::newRow("screen closed and opened again") << true;
        QTest::newRow("another selection confirmed") << false;
    }
    void aLostAttemptIsSettledFirst()
    {
        QFETCH(bool, reopen);
        QTemporaryDir data;
        StandinProcess service(data.path());
        const std::string token = service.signIn(kDemoCashier);
        ScreenRig rig;
        std::atomic<bool> losing{true};
        proxy(rig, service, token, losing);

        rig.navigator.push(new QWidget); // the till under it
        rig.open<sales::RefundScreen>();
        openInvoice(rig, QStringLiteral("INV-1001"));
        QCOMPARE(offered(rig, 2), QStringLiteral("2 1"));
        rig.child<QLineEdit>("refundQty_0")->setText(QStringLiteral("1"));
        rig.child<QPushButton>("processRefund")->click();
        QTRY_VERIFY(openDialog(rig, "refundConfirmDialog"));
        confirmCash(rig);
        QTRY_VERIFY(SnackBar::current(&rig.navigator) && SnackBar::current(&rig.navigator)->text() ==
                                                             QStringLiteral("No connection to the server."));
        QTRY_VERIFY(rig.child<QPushButton>("processRefund")->isEnabled());
        losing = false;

        if (reopen) {
            rig.closeTop();
            rig.open<sales::RefundScreen>();
            openInvoice(rig, QStringLiteral("INV-1001"));
        } else {
            // Both lines in full now: not sent before the first attempt is known.
            rig.child<QLineEdit>("refundQty_0")->setText(QStringLiteral("2"));
            rig.child<QPushButton>("processRefund")->click();
            QTRY_VERIFY(openDialog(rig, "refundConfirmDialog"));
            confirmCash(rig);
        }
        QTRY_VERIFY(SnackBar::current(&rig.navigator) &&
                    SnackBar::current(&rig.navigator)->text() ==
                        QStringLiteral("An earlier refund of INV-1001 was recorded; only what is left is offered."));
        QTRY_COMPARE(offered(rig, 2), QStringLiteral("1 0"));
        auto posts = rig.server.requestsTo("POST", "/sales-orders");
        QCOMPARE(posts.size(), size_t(2));
        QCOMPARE(posts[1].json().at("clientUuid"), posts[0].json().at("clientUuid"));
        QCOMPARE(posts[1].json().at("lines"), posts[0].json().at("lines"));
        QCOMPARE(service.get("/sales-orders?type=REFUND", token).json().as_array().size(), size_t(1));

        // What is left is refunded as a new refund, and the invoice is then refunded in full.
        rig.child<QPushButton>("processRefund")->click();
        QTRY_VERIFY(openDialog(rig, "refundConfirmDialog"));
        confirmCash(rig);
        QTRY_VERIFY(openDialog(rig, "receiptDialog"));
        posts = rig.server.requestsTo("POST", "/sales-orders");
        QCOMPARE(posts.size(), size_t(3));
        QVERIFY(posts[2].json().at("clientUuid") != posts[0].json().at("clientUuid"));
        QCOMPARE(service.get("/sales-orders?type=REFUND", token).json().as_array().size(), size_t(2));
        QCOMPARE(service.get("/sales-orders/so-demo-1", token).json().at("status").as_string(), "REFUNDED");

        openDialog(rig, "receiptDialog")->findChild<QPushButton *>("closeReceipt")->click();
        QTRY_COMPARE(rig.navigator.depth(), 1);
        QTRY_COMPARE(rig.client.unfinished(), 0);
        QCOMPARE(service.stop(), 0);
    }
};

QTEST_MAIN(TestRefundRetry)
#include "tst_refund_retry.moc"
