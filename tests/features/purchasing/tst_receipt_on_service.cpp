// A goods receipt posted from the form to the stand-in process, its answer
// lost on the way back: the form keeps it in the outbox, and the upload
// carries the same client UUID, so the service moves the stock once, sets
// the cost price to the landed cost once and keeps one supplier bill.
#include "features/purchasing/goods_receipt/receipt_form.h"
#include "features/purchasing/goods_receipt/receipt_line_model.h"
#include "features/purchasing/purchase_screen.h"

#include "core/json.h"
#include "services/catalog/catalog_provider.h"
#include "services/messaging/messaging_service.h"

#include "signed_in_rig.h"
#include "standin_process.h"
#include "task_wait.h"

#include <boost/json.hpp>

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <string>

using namespace tandivo;
using namespace tandivo::purchasing;
using namespace tandivo::test;

namespace bj = boost::json;

namespace {

std::string text(const bj::object &o, const char *key)
{
    const bj::value *v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->get_string()) : std::string();
}

double number(const bj::object &o, const char *key)
{
    const bj::value *v = o.if_contains(key);
    if (!v || v->is_null())
        return 0;
    return v->is_string() ? std::stod(std::string(v->get_string())) : v->to_number<double>();
}

// What the service holds of the product at the branch, added up over its items.
double stockAt(const StandinProcess &service, const std::string &token, const std::string &product,
               const std::string &branch)
{
    double sum = 0;
    const bj::value items = service.get("/stock/items", token).json();
    for (const bj::value &v : items.as_array()) {
        const bj::object &item = v.as_object();
        if (text(item, "productId") == product && text(item, "branchId") == branch)
            sum += number(item, "quantity");
    }
    return sum;
}

bj::object productOf(const StandinProcess &service, const std::string &token, const std::string &id)
{
    const bj::value products = service.get("/products", token).json();
    for (const bj::value &v : products.as_array()) {
        if (text(v.as_object(), "id") == id)
            return v.as_object();
    }
    return {};
}

// The supplier's bills of that total, as the service lists them.
int billsOf(const StandinProcess &service, const std::string &token, const std::string &supplier, double total)
{
    int n = 0;
    const bj::value bills = service.get("/purchases?supplierId=" + supplier + "&unpaid=1", token).json();
    for (const bj::value &v : bills.as_array()) {
        const bj::object &p = v.as_object();
        if (number(p, "total") == total && number(p, "balance") == total)
            ++n;
    }
    return n;
}

void typeInto(QLineEdit *edit, const QString &value)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, value);
}

} // namespace

class TestReceiptOnService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aReceiptWhoseAnswerIsLostMovesStockOnce()
    {
        QTemporaryDir data;
        StandinProcess service(data.path());
        const std::string token = service.signIn(kDemoAdmin);
        SignedInRig rig(QStringLiteral("ADMIN"));
        rig.scope.provide<MessagingService>([](AppScope &s) { return std::make_unique<MessagingService>(s.api()); });
        // While set, the service takes each receipt and its answer is lost.
        std::atomic<bool> losing{true};
        rig.server.setFallback([&service, &token, &losing](const RecordedRequest &r) {
            const std::string target = r.rawPath + (r.rawQuery.empty() ? "" : "?" + r.rawQuery);
            if (r.method == "GET") {
                const Answer a = service.get(target, token);
                return Reply::json(a.body, a.status);
            }
            const Answer a = service.send(r.method, target, r.json(), token);
            if (r.method == "POST" && r.path == "/purchases/receive" && losing)
                return Reply::drop();
            return Reply::json(a.body, a.status);
        });
        const Answer products = service.get("/products", token);
        QCOMPARE(products.status, 200);
        rig.cacheProducts(QString::fromStdString(products.body));

        rig.navigator.push(new QWidget);
        auto *screen = rig.open<PurchaseScreen>(false);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->loading() && !screen->receiptForm()->preparing(), 15000);
        ReceiptForm *form = screen->receiptForm();
        const std::string branch = form->receipt().branchId.value_or(QString()).toStdString();
        QVERIFY(!branch.empty());
        std::optional<Supplier> supplier;
        for (const Supplier &s : form->suppliers()) {
            if (!supplier && s.name != u"Cash Purchase")
                supplier = s;
        }
        QVERIFY(supplier);
        const Product *chosen = nullptr;
        for (const Product &p : rig.scope.shared<catalog::CatalogProvider>().products()) {
            if (!chosen && p.variants.isEmpty())
                chosen = &p;
        }
        QVERIFY(chosen);
        const Product product = *chosen;
        const std::string productId = product.id.toStdString();
        const double before = stockAt(service, token, productId, branch);
        const int billsBefore = billsOf(service, token, supplier->id.toStdString(), 40);

        // Ten at 4.00 on credit, 5.00 of carriage: they land at 4.50 each, the bill is 40.00.
        form->chooseSupplier(supplier);
        ReceiptLineModel *lines = form->lines();
        lines->choose(0, product);
        lines->setData(lines->index(0, ReceiptLineModel::qtyColumn), QStringLiteral("10"));
        lines->setData(lines->index(0, ReceiptLineModel::costColumn), QStringLiteral("4"));
        typeInto(rig.child<QLineEdit>("carriage"), QStringLiteral("5"));
        QTest::mouseClick(rig.child<QPushButton>("receive"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(screen->section(), int(PurchaseScreen::received), 10000);
        QVERIFY(rig.snack().startsWith(QStringLiteral("No connection")));
        QCOMPARE(form->lines()->line(0).product.has_value(), false); // the form was reset
        // The service took it once already.
        QCOMPARE(stockAt(service, token, productId, branch), before + 10);

        // The line is back: the outbox uploads it under the same UUID.
        losing = false;
        QCOMPARE(wait(rig.engine.pendingCount()), qint64(1));
        wait(rig.engine.pushPending());
        QCOMPARE(wait(rig.engine.pendingCount()), qint64(0));

        QCOMPARE(stockAt(service, token, productId, branch), before + 10);
        QCOMPARE(number(productOf(service, token, productId), "costPrice"), 4.5);
        QCOMPARE(billsOf(service, token, supplier->id.toStdString(), 40), billsBefore + 1);
    }
};

QTEST_MAIN(TestReceiptOnService)
#include "tst_receipt_on_service.moc"
