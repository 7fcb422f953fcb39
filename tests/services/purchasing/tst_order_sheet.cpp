// The purchase order sheet's rules: lines grouped by supplier in sheet
// order, the transport shared once over a first run and its retry (lines
// that cannot be placed take no share), the body of each order, why a run
// cannot start, default suppliers and the lines made from suggestions.
#include "services/purchasing/order_edit.h"
#include "services/purchasing/order_sheet.h"

#include "core/json.h"

#include <QTest>

using namespace tandivo;
using namespace tandivo::purchasing;

namespace {

Supplier supplier(const char *id, const char *name)
{
    Supplier s;
    s.id = QString::fromLatin1(id);
    s.name = QString::fromLatin1(name);
    return s;
}

// Quantity and cost go in as text, so a test can pass "x" or " 2 " and see how the sheet reads it.
// The name is "Item " plus the product id, which is what placingProblem puts in its message.
SheetLine line(const char *product, const char *qty, const char *cost, std::optional<Supplier> s)
{
    // The counter lives for the whole run, so no two lines made here share a key, even across
    // tests.
    static int key = 0;
    SheetLine l;
    l.key = ++key;
    l.productId = QString::fromLatin1(product);
    l.productName = QStringLiteral("Item ") + l.productId;
    l.quantityText = QString::fromLatin1(qty);
    l.costText = QString::fromLatin1(cost);
    l.supplier = std::move(s);
    return l;
}

// The name is simply the id again. With std::nullopt the product has no supplier name, so a
// default can only come from its purchase history.
Product product(const char *id, std::optional<QString> supplierName)
{
    Product p;
    p.id = QString::fromLatin1(id);
    p.name = p.id;
    p.supplierName = std::move(supplierName);
    return p;
}

const Supplier kofi = supplier("s1", "Kofi Traders");
const Supplier ama = supplier("s2", "Ama Wholesale");
const Supplier yaw = supplier("s3", "Yaw & Sons");

// Every number as a double, so 2 and 2.0 compare equal.
boost::json::value numbersAsDoubles(const boost::json::value &v)
{
    if (v.is_number())
        return v.to_number<double>();
    if (v.is_array()) {
        boost::json::array out;
        for (const boost::json::value &e : v.get_array())
            out.push_back(numbersAsDoubles(e));
        return out;
    }
    // Boost.JSON compares objects without regard to key order, so a difference in the order of
    // nested keys goes unnoticed after this.
    if (v.is_object()) {
        boost::json::object out;
        for (const auto &kv : v.get_object())
            out[kv.key()] = numbersAsDoubles(kv.value());
        return out;
    }
    return v;
}

} // namespace

// Qt Test runs the private slots as tests. A slot with a partner ending in _data runs once for
// each row the partner adds, and QFETCH reads the row's columns by name, so names and types must
// match those in addColumn.
class TestOrderSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void groupsStandWhereTheirFirstLineStands()
    {
        // Kofi's line comes first, then Ama's, then the one with no supplier, and that is the
        // order the groups must have. Line d stands after Ama's lines but still joins Kofi's group
        // instead of opening a second one.
        const QList<SheetLine> lines{line("a", "2", "10", kofi), line("b", "1", "", ama), line("", "3", "1", kofi),
                                     line("c", "0", "5", ama), line("d", "1", "4", kofi), line("e", "x", "4", kofi),
                                     line("f", "1", "1", std::nullopt)};
        const QList<SupplierGroup> groups = bySupplier(lines);
        QCOMPARE(groups.size(), 3);
        QCOMPARE(groups[0].supplier->id, QStringLiteral("s1"));
        QCOMPARE(groups[0].lines.size(), 2); // a and d; no product, qty 0 and unreadable qty left out
        QCOMPARE(groups[0].lines[1].productId, QStringLiteral("d"));
        QCOMPARE(groups[1].supplier->id, QStringLiteral("s2"));
        // Lines without a supplier get a group of their own, so they stay in the total and can be
        // named in the problem text.
        QVERIFY(!groups[2].supplier);
        // Three groups but two suppliers: the group without one is not counted.
        QCOMPARE(supplierCount(groups), 2);
        // 2 x 10 + 1 x 4 for Kofi, 0 for Ama's line with no cost, and 1 x 1 for the line without a
        // supplier make 25.
        QCOMPARE(sheetTotal(groups), 25.0);
        QCOMPARE(placingProblem(groups),
                 std::optional<QString>(
                     QStringLiteral("Pick a supplier for: Item f. New products have no history to default from.")));
        QCOMPARE(placingProblem({}), std::optional<QString>(QStringLiteral("Add at least one product with a quantity.")));
        // Only a and b are left, both with a supplier. Line b has no cost, which does not stop a
        // run.
        QVERIFY(!placingProblem(bySupplier(lines.mid(0, 2))));
    }

    void transportIsSharedOnce_data()
    {
        QTest::addColumn<QList<double>>("subtotals");
        QTest::addColumn<double>("transport");
        QTest::addColumn<double>("charged");
        QTest::addColumn<QList<double>>("shares");
        QTest::newRow("two suppliers") << QList<double>{200, 100} << 100.0 << 0.0 << QList<double>{66.67, 33.33};
        // 10 / 3 rounds to 3.33 for each group. The shares add up to 9.99, and the cent left over
        // is given to nobody.
        QTest::newRow("three equal") << QList<double>{50, 50, 50} << 10.0 << 0.0 << QList<double>{3.33, 3.33, 3.33};
        // What is left is 10 - 3.33 = 6.67, half of it 3.335. That half cent is expected to go
        // down here, while 33.335 in the test further down goes up to 33.34, so a change in the
        // order of the arithmetic or the rounding can move these figures by a cent.
        QTest::newRow("retry after the first of three") << QList<double>{50, 50} << 10.0 << 3.33
                                                        << QList<double>{3.33, 3.33};
        // The first of two took 66.67; the second alone must not take all 100 again.
        QTest::newRow("retry of the last group") << QList<double>{100} << 100.0 << 66.67 << QList<double>{33.33};
        // Nothing is left to share, so the group still gets an entry, of 0.
        QTest::newRow("all charged already") << QList<double>{100} << 100.0 << 100.0 << QList<double>{0};
        // With every subtotal 0 there is no proportion to share by; the result must be zeros, not
        // the outcome of a division by 0.
        QTest::newRow("no costs") << QList<double>{0, 0} << 100.0 << 0.0 << QList<double>{0, 0};
        QTest::newRow("no transport") << QList<double>{10} << 0.0 << 0.0 << QList<double>{0};
    }
    void transportIsSharedOnce()
    {
        QFETCH(QList<double>, subtotals);
        QFETCH(double, transport);
        QFETCH(double, charged);
        QFETCH(QList<double>, shares);
        QList<SupplierGroup> groups;
        // Each subtotal becomes a group of one line with quantity 1, so the cost text ("200.00"
        // for 200) is the group's whole subtotal. The same supplier serves for all of them because
        // the rows vary only the amounts.
        for (double s : subtotals)
            groups.append(SupplierGroup{kofi, {line("p", "1", QByteArray::number(s, 'f', 2).constData(), kofi)}});
        QCOMPARE(transportShares(groups, transport, charged), shares);
    }

    void aFailureThenARetryChargesTheTransportOnce()
    {
        // Three groups of 100 with 100 of transport: the first is placed, the
        // second fails; the retry shares only what the first did not take.
        const QList<SheetLine> lines{line("a", "1", "100", kofi), line("b", "1", "100", ama),
                                     line("c", "1", "100", yaw), line("z", "0", "900", yaw)};
        const QList<SupplierGroup> first = bySupplier(lines);
        const QList<double> run1 = transportShares(first, 100, 0);
        QCOMPARE(run1, (QList<double>{33.33, 33.33, 33.33})); // the line of quantity 0 takes none
        // Dropping the first line stands for the order already placed. The line of quantity 0
        // stays in, and must again take no share.
        const QList<SupplierGroup> retry = bySupplier(lines.mid(1));
        // The full transport is passed again together with what the first run charged: 100 - 33.33
        // = 66.67, or 33.335 for each of two equal groups, rounded to 33.34.
        const QList<double> run2 = transportShares(retry, 100, run1[0]);
        QCOMPARE(run2, (QList<double>{33.34, 33.34}));
        // 33.33 + 33.34 + 33.34 is 100.01. Each share is rounded to the cent on its own, so the
        // sum may be slightly off and the check allows 0.02.
        QVERIFY(std::abs(run1[0] + run2[0] + run2[1] - 100) <= 0.02);
    }

    void bodies_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<double>("share");
        QTest::addColumn<QString>("body");
        // With no currency chosen, a blank reference and no share, all of these keys are left out
        // of the body instead of being sent empty. The second line's cost of 0 likewise sends no
        // unitCost.
        QTest::newRow("plain") << "" << 1.0 << "  " << 0.0
                               << R"({"branchId":"br-1","supplierId":"s1","amountPaid":0,"lines":[{"productId":"a","quantity":2,"unitCost":10.5},{"productId":"b","quantity":1.5}]})";
        // Choosing the business's own currency is the same as choosing none: no currency and no
        // fxRate. The reference loses its outer spaces.
        QTest::newRow("business currency chosen") << "GHS" << 1.0 << " PO 7 " << 66.67
                                                  << R"({"branchId":"br-1","supplierId":"s1","amountPaid":0,"shippingCost":66.67,"reference":"PO 7","lines":[{"productId":"a","quantity":2,"unitCost":10.5},{"productId":"b","quantity":1.5}]})";
        // A foreign currency always takes its rate along, even a rate of 0, which is sent as it
        // is.
        QTest::newRow("foreign at rate 0") << "USD" << 0.0 << "" << 0.0
                                           << R"({"branchId":"br-1","supplierId":"s1","amountPaid":0,"currency":"USD","fxRate":0,"lines":[{"productId":"a","quantity":2,"unitCost":10.5},{"productId":"b","quantity":1.5}]})";
    }
    void bodies()
    {
        QFETCH(QString, currency);
        QFETCH(double, rate);
        QFETCH(QString, reference);
        QFETCH(double, share);
        QFETCH(QString, body);
        // The spaces around the 2 must not make the quantity unreadable.
        const SupplierGroup g{kofi, {line("a", " 2 ", "10.5", kofi), line("b", "1.5", "0", kofi)}};
        // The values go in by position: the chosen currency comes before the rate, and the
        // business currency after it. Both are strings, so the compiler would not notice them
        // swapped.
        const OrderTerms terms{QStringLiteral("br-1"), currency, rate, QStringLiteral("GHS"), reference};
        const boost::json::object sent = orderBody(terms, g, share);
        // Keys in their order; numbers compared as numbers.
        const boost::json::object expected = json::parse(body).as_object();
        // The sizes must agree before the loop, because e moves along with sent and would
        // otherwise run past the end of expected. A failed QCOMPARE leaves the test at once.
        QCOMPARE(sent.size(), expected.size());
        auto e = expected.begin();
        for (const auto &kv : sent) {
            QCOMPARE(std::string(kv.key()), std::string(e->key()));
            QCOMPARE(numbersAsDoubles(kv.value()), numbersAsDoubles(e->value()));
            ++e;
        }
    }

    void defaultSuppliers_data()
    {
        QTest::addColumn<QString>("lastSupplier");
        QTest::addColumn<QString>("supplierName");
        QTest::addColumn<QString>("expected");
        // The history says s2 and the product's name says s1; the history wins.
        QTest::newRow("last purchase") << "s2" << "Kofi Traders" << "s2";
        // No supplier s9 is in the list, so the name decides.
        QTest::newRow("last supplier gone: name") << "s9" << "Kofi Traders" << "s1";
        QTest::newRow("name differs in case and spaces") << "" << "  kofi TRADERS " << "s1";
        // Part of a name is not a match; "Kofi" must not find "Kofi Traders".
        QTest::newRow("no match") << "" << "Kofi" << "";
        QTest::newRow("no name, no history") << "" << "" << "";
    }
    void defaultSuppliers()
    {
        QFETCH(QString, lastSupplier);
        QFETCH(QString, supplierName);
        QFETCH(QString, expected);
        QHash<QString, QString> last;
        // An empty cell means no entry in the map at all, not an entry with an empty id.
        if (!lastSupplier.isEmpty())
            last.insert(QStringLiteral("p"), lastSupplier);
        const Product p = product("p", supplierName.isEmpty() ? std::nullopt : std::optional<QString>(supplierName));
        const std::optional<Supplier> s = defaultSupplierFor(p, last, {kofi, ama});
        // No supplier becomes a null QString, which Qt holds equal to the empty text in the row.
        QCOMPARE(s ? s->id : QString(), expected);
    }

    void anEditSendsWhatReadsAndRefusesWhatDoesNot()
    {
        const QList<EditItem> items{{QStringLiteral("a"), QStringLiteral("Rice"), QStringLiteral("0"), QStringLiteral("5")},
                                    {QStringLiteral("b"), QStringLiteral("Oil"), QStringLiteral("2.5"), QStringLiteral("0.00")},
                                    {QStringLiteral("c"), QStringLiteral("Salt"), QStringLiteral("1"), QString()}};
        // Both the second and the third text are blank, one of them only spaces, and neither may
        // leave a key in the body.
        const boost::json::object body = orderEditBody(QStringLiteral("s1"), QStringLiteral("  "), QStringLiteral(""), items);
        QVERIFY(!body.contains("reference"));
        QVERIFY(!body.contains("shippingCost"));
        const boost::json::array lines = body.at("lines").as_array();
        QCOMPARE(lines.size(), size_t(2)); // quantity 0 left out
        // Rice is skipped, so the first line sent is Oil.
        QVERIFY(!lines[0].as_object().contains("unitCost")); // 0.00 sends none
        // 0 x 5 for Rice, 2.5 x 0 for Oil and no cost for Salt.
        QCOMPARE(editTotal(items), 0.0);
        // Empty is not unreadable: neither the missing transport nor Salt's missing cost is a
        // problem.
        QVERIFY(!unreadableEditField(QString(), items));
        QList<EditItem> typo = items;
        // A decimal comma is refused, not read as 1 or 150, and the message names the product so
        // the user can find the field.
        typo[2].costText = QStringLiteral("1,50");
        QCOMPARE(unreadableEditField(QString(), typo),
                 std::optional<QString>(QStringLiteral("The unit cost of Salt is not a number.")));
        QCOMPARE(unreadableEditField(QStringLiteral("ten"), items),
                 std::optional<QString>(QStringLiteral("The transport is not a number.")));
    }

    void suggestionsBecomeLines()
    {
        const QList<Product> products{product("p1", QStringLiteral("Ama Wholesale")), product("p2", std::nullopt)};
        // The pointer leads into products, which has to outlive the call below. A null pointer
        // means the product is not known.
        const auto find = [&](const QString &id) -> const Product * {
            for (const Product &p : products)
                if (p.id == id)
                    return &p;
            return nullptr;
        };
        // Three cases: a proposed supplier that is not in the list, a product that cannot be
        // found, and a cost of 0. The last two also ask for a count first.
        QList<OrderSuggestion> s{{QStringLiteral("p1"), QStringLiteral("12"), 6.5, QStringLiteral("s9"), false},
                                 {QStringLiteral("gone"), QStringLiteral("3"), 1, std::nullopt, true},
                                 {QStringLiteral("p2"), QStringLiteral("2.5"), 0, QStringLiteral("s1"), true}};
        const SuggestedLines out = linesFromSuggestions(s, find, {}, {kofi, ama});
        QCOMPARE(out.countFirst, 2); // the entry not on the sheet still counts
        QCOMPARE(out.lines.size(), 2);
        QCOMPARE(out.lines[0].quantityText, QStringLiteral("12"));
        QCOMPARE(out.lines[0].costText, QStringLiteral("6.50"));
        QCOMPARE(out.lines[0].supplier->id, QStringLiteral("s2")); // proposed one unknown: the default
        QCOMPARE(out.lines[1].costText, QString());                // 0: no cost
        QCOMPARE(out.lines[1].supplier->id, QStringLiteral("s1"));
        QVERIFY(suggestionNotice(2).startsWith(QStringLiteral("2 of these show impossible stock.")));
        QCOMPARE(suggestionNotice(0), QString());
    }
};

// The class is defined in this .cpp, so its moc output is included below, after the class. The
// guiless main needs no display.
QTEST_GUILESS_MAIN(TestOrderSheet)
#include "tst_order_sheet.moc"
