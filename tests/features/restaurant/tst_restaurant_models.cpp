// The restaurant's hand-written models, each watched by Qt's model tester
// from before its first data and kept through it: tables and their codes
// filled, grown, narrowed and emptied; the kitchen's tickets reordered,
// added, dropped and doubled the way its reads and its own steps change them.
#include "features/restaurant/kitchen/ticket_model.h"
#include "features/restaurant/kitchen/ticket_rules.h"
#include "features/restaurant/manager/table_grid.h"
#include "features/restaurant/qr/table_codes_view.h"

#include "model_watch.h"

#include <QApplication>
#include <QTest>

using namespace tandivo;
using namespace tandivo::restaurant;

namespace {

const QList<int> kSizes{3, 7, 1, 4, 0};

KitchenOrder ticket(const char *id)
{
    KitchenOrder o;
    o.id = QLatin1String(id);
    o.ticketNo = o.id.toUpper();
    o.status = QStringLiteral("PENDING");
    o.items = {{QStringLiteral("Jollof"), 2}};
    return o;
}

// Tickets by their ids, one letter a ticket ("aab": a twice, then b).
QList<KitchenOrder> ticketsOf(const char *ids)
{
    QList<KitchenOrder> out;
    for (const char *c = ids; *c; ++c)
        out << ticket(std::string(1, *c).c_str());
    return out;
}

} // namespace

class TestRestaurantModels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tables()
    {
        TableModel model;
        test::watchModel(&model);
        for (int n : kSizes) {
            QList<DiningTable> tables;
            for (int i = 0; i < n; ++i)
                tables << DiningTable{QStringLiteral("t%1").arg(i), QStringLiteral("T%1").arg(i),
                                      QStringLiteral("4"), i % 2 ? QStringLiteral("round") : QString()};
            model.setTables(tables);
            QCOMPARE(model.rowCount(), n);
        }
    }

    void tableCodes()
    {
        TableCodeModel model;
        test::watchModel(&model);
        for (int n : kSizes) {
            QList<TableCode> codes;
            for (int i = 0; i < n; ++i)
                codes << TableCode{QStringLiteral("Table %1").arg(i),
                                   QStringLiteral("http://127.0.0.1/t/%1").arg(i)};
            model.setCodes(codes);
            QCOMPARE(model.rowCount(), n);
            if (n > 0)
                QVERIFY(model.symbol(n - 1).has_value());
        }
    }

    // Each step from the tickets shown before: what a read or a bump leaves.
    void tickets_data()
    {
        QTest::addColumn<QStringList>("steps"); // ids to read, or "<id>=<status>" for a local step
        QTest::addColumn<QString>("shown");
        QTest::newRow("filled, reordered, grown") << QStringList{"abc", "cab", "dcabe"} << "dcabe";
        QTest::newRow("narrowed and emptied") << QStringList{"abcde", "bd", ""} << "";
        QTest::newRow("an id twice, then once") << QStringList{"abca", "abc", "aa"} << "aa";
        QTest::newRow("served leaves, others change") << QStringList{"abc", "b=SERVED", "c=READY"} << "ac";
        QTest::newRow("served of an id shown twice") << QStringList{"abab", "a=SERVED"} << "bb";
    }
    void tickets()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, shown);
        TicketModel model;
        test::watchModel(&model);
        for (const QString &step : steps) {
            if (const qsizetype at = step.indexOf(u'='); at > 0)
                model.setStatus(step.left(at), step.mid(at + 1));
            else
                model.setTickets(ticketsOf(step.toLatin1().constData()));
            model.touchAll();
        }
        QString ids;
        for (const KitchenOrder &o : model.tickets())
            ids += o.id;
        QCOMPARE(ids, shown);
    }
};

QTEST_MAIN(TestRestaurantModels)

#include "tst_restaurant_models.moc"
