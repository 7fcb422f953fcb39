// A refund whose answer is lost on the way back, confirmed again by the
// cashier: the stand-in service keeps one refund. The screen talks to the
// in-process server, which hands every request to the stand-in process and
// loses the first refund's answer after the service has taken it.
#include "screen_rig.h"
#include "standin_process.h"

#include "features/sales/refund_screen.h"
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
};

QTEST_MAIN(TestRefundRetry)
#include "tst_refund_retry.moc"
