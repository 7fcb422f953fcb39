// The record list: the model under the model tester, sorting and searching
// through the proxy, the view's states, and loads that drop stale answers.
#include "gate.h"
#include "task_wait.h"

#include "shared/ui/number_delegates.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/record_load.h"
#include "shared/ui/record_model.h"
#include "shared/ui/record_proxy.h"

#include "data/remote/api_exception.h"
#include "data/remote/offline_exception.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace tandivo;
using namespace tandivo::ui;

namespace {

// A record for the lists under test. Fields left out take their defaults, so {"OLD"} is a document
// with a number, zero amounts and no texts.
struct Doc
{
    QString number;
    QString customer;
    double total = 0;
    double qty = 0;
    QString note;
};

// Number, customer, total (money), quantity; the note is searchable only when asked.
QList<Column<Doc>> docColumns(bool noteSearchable = false)
{
    // The order matters, as the tests name columns by position: 0 number, 1 customer, 2 total, 3
    // quantity, 4 note. Text columns give a text and the other two a number.
    return {{.title = QStringLiteral("Number"), .text = [](const Doc &d) { return d.number; }},
            {.title = QStringLiteral("Customer"), .text = [](const Doc &d) { return d.customer; }},
            {.title = QStringLiteral("Total"),
             .kind = ColumnKind::money,
             .number = [](const Doc &d) { return d.total; }},
            {.title = QStringLiteral("Qty"),
             .kind = ColumnKind::quantity,
             .number = [](const Doc &d) { return d.qty; }},
            {.title = QStringLiteral("Note"),
             .text = [](const Doc &d) { return d.note; },
             .searchable = noteSearchable}};
}

// The parent is a safety net for a test that stops early. A test that runs to its end deletes its
// model, while the proxy or view is often still attached, so those must bear losing their source.
RecordModel<Doc> *docModel(QObject *parent, bool noteSearchable = false)
{
    return new RecordModel<Doc>(docColumns(noteSearchable), parent);
}

// Chosen for its ties and its traps. INV-3 and INV-4 share a total and INV-1 and INV-4 a customer,
// so the order of equal keys shows. Totals of 9.5, 10 and 100 would sort wrongly as texts, and the
// numbers do not start out in order.
QList<Doc> someDocs()
{
    return {{QStringLiteral("INV-3"), QStringLiteral("banana Ltd"), 10.0, 1, QStringLiteral("rush")},
            {QStringLiteral("INV-1"), QStringLiteral("Apple Stores"), 9.5, 2.5, QString()},
            {QStringLiteral("INV-2"), QStringLiteral("cherry & Co"), 100.0, 1, QString()},
            {QStringLiteral("INV-4"), QStringLiteral("Apple Stores"), 10.0, 3, QString()}};
}

QStringList list(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *i : items)
        out << QString::fromLatin1(i);
    return out;
}

// Reads one column from top to bottom in the model's own row order, so for a proxy it gives what
// is shown after sorting and searching.
QStringList column(const QAbstractItemModel &m, int c)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.index(r, c).data().toString();
    return out;
}

// The documents' model, counting the comparisons a sort makes.
class CountedDocs : public RecordModel<Doc>
{
public:
    explicit CountedDocs(QObject *parent) : RecordModel<Doc>(docColumns(), parent) {}
    // The proxy compares two records through this virtual function, so counting here measures the
    // work of a sort without timing it.
    bool rowLess(int column, int left, int right) const override
    {
        ++compared;
        return RecordModel<Doc>::rowLess(column, left, right);
    }
    // Mutable because rowLess is const. The tests set it back to 0 before each step they measure.
    mutable qint64 compared = 0;
};

// Gives the text on the failure panel, or an empty string when the view has no panel or the panel
// has no message.
QString failureMessage(const RecordListView &view)
{
    const auto *failure = view.findChild<QWidget *>(QStringLiteral("loadFailure"));
    const auto *l = failure ? failure->findChild<QLabel *>(QStringLiteral("emptyStateMessage")) : nullptr;
    return l ? l->text() : QString();
}

} // namespace

// Checks the path from the records to the table: the model holds them, the proxy sorts and filters
// them by the model's rows, and the view shows the proxy and the state of the load. Most functions
// fill a model, change one thing and compare the first column as shown. Rows of the model and rows
// shown differ once a sort or search is on, so positions have to be mapped between them.
class TestUiRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void modelAndProxyPassTheModelTester()
    {
        RecordModel<Doc> *model = docModel(this);
        RecordProxyModel proxy;
        proxy.setSourceModel(model);
        // The testers listen to the signals of both models and check them for consistency, turning
        // a broken rule into a test failure. They are attached before the records arrive, so the
        // first reset is covered too.
        QAbstractItemModelTester modelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model->setRecords(someDocs());
        proxy.sort(2, Qt::DescendingOrder);
        model->append({QStringLiteral("INV-5"), QStringLiteral("Dora"), 1.0, 1, QString()});
        // The total goes from 10 to 55 while the proxy is sorted by it, so this edit may also have
        // to move a row.
        model->replace(0, {QStringLiteral("INV-3"), QStringLiteral("banana Ltd"), 55.0, 1, QString()});
        proxy.setSearchText(QStringLiteral("apple"));
        // Row 1 is INV-1 of "Apple Stores", which the search lets through, so a row that is being
        // shown disappears.
        model->remove(1);
        proxy.setSearchText(QString());
        model->setRecords({});
        QCOMPARE(proxy.rowCount(), 0);
        delete model;
    }

    void cellsKeepNumbersAndAlignThem()
    {
        RecordModel<Doc> *model = docModel(this);
        model->setRecords(someDocs());
        // The cell gives the number itself and not a text, which leaves the rounding and grouping
        // to the column's delegate.
        QCOMPARE(model->index(1, 2).data(), QVariant(9.5));
        QCOMPARE(model->index(1, 0).data(), QVariant(QStringLiteral("INV-1")));
        QCOMPARE(model->index(1, 2).data(Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(model->index(1, 0).data(Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignLeft | Qt::AlignVCenter));
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Total"));
        // The header also carries the kind of its column, as an integer under a role of its own.
        QCOMPARE(model->headerData(2, Qt::Horizontal, RecordTableModel::kindRole).toInt(),
                 int(ColumnKind::money));
        QCOMPARE(model->at(2).customer, QStringLiteral("cherry & Co"));
        delete model;
    }

    void sorting_data()
    {
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("numbers");
        // Numbers as numbers (9.5 before 10 before 100), text without regard
        // to case, equal keys in the records' own order.
        QTest::newRow("total up") << 2 << int(Qt::AscendingOrder)
                                  << list({"INV-1", "INV-3", "INV-4", "INV-2"});
        // Turning the order round must not turn ties round: INV-3 and INV-4, both at 10, keep the
        // records' order here as they do going up.
        QTest::newRow("total down") << 2 << int(Qt::DescendingOrder)
                                    << list({"INV-2", "INV-3", "INV-4", "INV-1"});
        QTest::newRow("customer up") << 1 << int(Qt::AscendingOrder)
                                     << list({"INV-1", "INV-4", "INV-3", "INV-2"});
        // Column -1 is Qt's way of asking a proxy for the order of its source.
        QTest::newRow("unsorted") << -1 << int(Qt::AscendingOrder)
                                  << list({"INV-3", "INV-1", "INV-2", "INV-4"});
    }

    void sorting()
    {
        QFETCH(int, sortColumn);
        QFETCH(int, order);
        QFETCH(QStringList, numbers);
        RecordModel<Doc> *model = docModel(this);
        RecordProxyModel proxy;
        proxy.setSourceModel(model);
        model->setRecords(someDocs());
        proxy.sort(sortColumn, Qt::SortOrder(order));
        QCOMPARE(column(proxy, 0), numbers);
        delete model;
    }

    void aSortKeyWinsOverTheText()
    {
        // mid(4) drops "INV-" and leaves 10, 9 and 100 to compare as numbers. By text the order
        // would be INV-10, INV-100, INV-9.
        auto *model =
            new RecordModel<Doc>({{.title = QStringLiteral("Number"),
                                   .text = [](const Doc &d) { return d.number; },
                                   .sortKey = [](const Doc &d) { return d.number.mid(4).toInt(); }}},
                                 this);
        RecordProxyModel proxy;
        proxy.setSourceModel(model);
        model->setRecords(
            {{QStringLiteral("INV-10")}, {QStringLiteral("INV-9")}, {QStringLiteral("INV-100")}});
        proxy.sort(0);
        QCOMPARE(column(proxy, 0), list({"INV-9", "INV-10", "INV-100"}));
        delete model;
    }

    void searching_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("noteSearchable");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("any case") << "APPLE" << false << list({"INV-1", "INV-4"});
        QTest::newRow("trimmed") << "  cherry " << false << list({"INV-2"});
        // Matches in the number column, while the rows above match the customer, so a hit in one
        // searchable column is enough.
        QTest::newRow("another column") << "inv-3" << false << list({"INV-3"});
        QTest::newRow("not in a column left out") << "rush" << false << list({});
        QTest::newRow("in a column taken in") << "rush" << true << list({"INV-3"});
        // INV-2 has a total of 100, but number columns give no text to search in.
        QTest::newRow("numbers are not searched") << "100" << false << list({});
        QTest::newRow("nothing") << "" << false << list({"INV-3", "INV-1", "INV-2", "INV-4"});
    }

    void searching()
    {
        QFETCH(QString, search);
        QFETCH(bool, noteSearchable);
        QFETCH(QStringList, numbers);
        RecordModel<Doc> *model = docModel(this, noteSearchable);
        RecordProxyModel proxy;
        proxy.setSourceModel(model);
        model->setRecords(someDocs());
        proxy.setSearchText(search);
        QCOMPARE(column(proxy, 0), numbers);
        delete model;
    }

    // A row must pass both tests. The filter leaves totals of 10, 100 and 10, the search leaves
    // INV-1 and INV-4, and only INV-4 is in both. Clearing the filter brings INV-1 with its 9.5
    // back.
    void aRowFilterAndASearchTogether()
    {
        RecordModel<Doc> *model = docModel(this);
        RecordProxyModel proxy;
        proxy.setSourceModel(model);
        model->setRecords(someDocs());
        // The filter is given a row of the source model and not of the proxy, which is why it can
        // go straight to at().
        proxy.setRowFilter([model](int row) { return model->at(row).total >= 10; });
        QCOMPARE(column(proxy, 0), list({"INV-3", "INV-2", "INV-4"}));
        proxy.setSearchText(QStringLiteral("apple"));
        QCOMPARE(column(proxy, 0), list({"INV-4"}));
        proxy.setRowFilter({});
        QCOMPARE(column(proxy, 0), list({"INV-1", "INV-4"}));
        delete model;
    }

    // A shown list of thousands, filtered as a search does: the table is told
    // one layout change, never a removal or insertion per row range (every
    // fourth row of 50,000 customers going kept the interface busy for seconds).
    void aNewFilterIsOneLayoutChange_data()
    {
        QTest::addColumn<bool>("bySearch");
        QTest::newRow("row filter") << false;
        QTest::newRow("search text") << true;
    }
    void aNewFilterIsOneLayoutChange()
    {
        QFETCH(bool, bySearch);
        RecordModel<Doc> *model = docModel(this);
        QList<Doc> docs;
        // Every fourth customer is "Walk-in", which spreads 500 hidden rows evenly through the
        // list: 2000 - 500 leaves 1500 in many short ranges.
        for (int i = 0; i < 2000; ++i)
            docs.push_back({QStringLiteral("INV-%1").arg(i),
                            i % 4 == 0 ? QStringLiteral("Walk-in") : QStringLiteral("Kofi"), double(i), 1,
                            QString()});
        model->setRecords(docs);
        RecordListView view(QStringLiteral("docs"));
        view.setModel(model);
        view.resize(600, 400);
        view.show();
        // The model the table really works on, so the spies count the signals that reach the
        // table.
        const QAbstractItemModel *shown = view.table()->model();
        QSignalSpy removed(shown, &QAbstractItemModel::rowsAboutToBeRemoved);
        QSignalSpy inserted(shown, &QAbstractItemModel::rowsAboutToBeInserted);
        QSignalSpy layouts(shown, &QAbstractItemModel::layoutChanged);

        if (bySearch)
            view.proxy()->setSearchText(QStringLiteral("kofi"));
        else
            view.proxy()->setRowFilter(
                [model](int row) { return model->at(row).customer != QLatin1String("Walk-in"); });
        QCOMPARE(shown->rowCount(), 1500);
        // INV-0 is a "Walk-in" as 0 % 4 is 0, so the first row left is INV-1.
        QCOMPARE(shown->index(0, 0).data().toString(), QStringLiteral("INV-1"));
        QCOMPARE(view.state(), RecordListView::State::records);
        if (bySearch)
            view.proxy()->setSearchText(QString());
        else
            view.proxy()->setRowFilter({});
        QCOMPARE(shown->rowCount(), 2000);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(inserted.count(), 0);
        // One for setting the filter and one for clearing it.
        QCOMPARE(layouts.count(), 2);
        delete model;
    }

    // A list still arriving in pages, sorted and searched: each page is one
    // layout change that merges the page in where the whole list would sort
    // it (equal keys in the records' own order), and an edited record moves
    // to its place; neither sorts the whole list again.
    void pagesAndEditsMergeIntoASortedList_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("search");
        QTest::newRow("up") << int(Qt::AscendingOrder) << "";
        QTest::newRow("down") << int(Qt::DescendingOrder) << "";
        QTest::newRow("down, searched") << int(Qt::DescendingOrder) << "kofi";
    }
    void pagesAndEditsMergeIntoASortedList()
    {
        QFETCH(int, order);
        QFETCH(QString, search);
        constexpr int pageSize = 200;
        constexpr int pages = 25;
        const auto page = [](int p) {
            QList<Doc> docs;
            for (int i = 0; i < pageSize; ++i) {
                // Numbers run on across the pages up to 4999, so n * 7919 stays below 40 million
                // and fits an int. The remainder allows at most 97 different totals, or about 50
                // records to a total.
                const int n = p * pageSize + i;
                // Few totals: many equal keys across pages.
                docs.push_back({QStringLiteral("INV-%1").arg(n),
                                n % 3 == 0 ? QStringLiteral("Walk-in") : QStringLiteral("Kofi"),
                                double((n * 7919) % 97), 1, QString()});
            }
            return docs;
        };
        auto *model = new CountedDocs(this);
        RecordProxyModel proxy;
        proxy.setSourceModel(model);
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Sort and search are on before the first page arrives, so every page has to be merged and
        // filtered as it comes. The spies are made afterwards, to leave out the layout changes of
        // these two calls.
        proxy.sort(2, Qt::SortOrder(order));
        proxy.setSearchText(search);
        QSignalSpy layouts(&proxy, &QAbstractItemModel::layoutChanged);
        QSignalSpy resets(&proxy, &QAbstractItemModel::modelReset);
        for (int p = 0; p < pages; ++p) {
            model->compared = 0;
            model->appendRecords(page(p));
            // A whole sort of the list takes about n log n comparisons.
            QVERIFY2(model->compared < 3 * (p + 1) * pageSize + 40 * pageSize,
                     qPrintable(QStringLiteral("%1 comparisons").arg(model->compared)));
        }
        QCOMPARE(layouts.count(), pages);
        QCOMPARE(resets.count(), 0);
        model->compared = 0;
        // INV-7 is already a "Kofi", so it stays in the searched list. Its new total of 1000 is
        // above the highest of the others, 96, which puts it at one end of the order.
        model->replace(7, {QStringLiteral("INV-7"), QStringLiteral("Kofi"), 1000.0, 1, QString()});
        // 4 * 25 * 200 is 20,000: enough to pass over the list a few times, but not to sort it
        // again.
        QVERIFY2(model->compared < 4 * pages * pageSize,
                 qPrintable(QStringLiteral("%1 comparisons").arg(model->compared)));

        RecordModel<Doc> *whole = docModel(this);
        // The yardstick: the same records set in one go and sorted as a whole by a fresh proxy.
        // The merged list must match it row for row, ties included.
        whole->setRecords(model->records());
        RecordProxyModel sorted;
        sorted.setSourceModel(whole);
        sorted.setSearchText(search);
        sorted.sort(2, Qt::SortOrder(order));
        QCOMPARE(column(proxy, 0), column(sorted, 0));
        QCOMPARE(proxy.index(order == Qt::AscendingOrder ? proxy.rowCount() - 1 : 0, 0).data().toString(),
                 QStringLiteral("INV-7"));
        delete whole;
        delete model;
    }

    // The chosen record stays chosen while a sort, a search or a change of
    // the records moves its row; one that leaves the list leaves no choice.
    void theChosenRecordFollowsItsRow_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("sorted") << "sort"
                                << "INV-2" << list({"INV-1", "INV-3", "INV-4", "INV-2"});
        QTest::newRow("searched") << "search"
                                  << "INV-2" << list({"INV-2"});
        // Removing INV-3 moves INV-2 from row 2 to row 1 of the model, so a choice kept as a bare
        // row number would land on INV-4.
        QTest::newRow("an earlier record removed") << "remove"
                                                   << "INV-2" << list({"INV-1", "INV-2", "INV-4"});
        QTest::newRow("an earlier record removed, sorted") << "sort down, remove"
                                                           << "INV-2" << list({"INV-2", "INV-4", "INV-1"});
        // The total drops from 100 to 1, which takes the chosen row from the last place to the
        // first.
        QTest::newRow("its total changed, sorted") << "sort, replace"
                                                   << "INV-2" << list({"INV-2", "INV-1", "INV-3", "INV-4"});
        // The new record comes in under the search "c" and the search is then narrowed to "co".
        // Both "cherry & Co" and "Cedi Co" match each of them, so the chosen row must live through
        // all three steps.
        QTest::newRow("a record added, searched") << "search, append"
                                                  << "INV-2" << list({"INV-2", "INV-5"});
        // An empty name stands for no choice at all. The choice must not slip to a neighbour when
        // its row is hidden.
        QTest::newRow("hidden by a search") << "hide"
                                            << "" << list({"INV-1", "INV-4"});
    }
    void theChosenRecordFollowsItsRow()
    {
        QFETCH(QString, step);
        QFETCH(QString, chosen);
        QFETCH(QStringList, shown);
        RecordModel<Doc> *model = docModel(this);
        RecordListView view(QStringLiteral("docs"));
        view.setModel(model);
        model->setRecords(someDocs());
        QTableView *table = view.table();
        // INV-2, third in the records' own order.
        table->setCurrentIndex(table->model()->index(2, 0));
        QCOMPARE(table->currentIndex().data().toString(), QStringLiteral("INV-2"));
        if (step == QLatin1String("sort"))
            view.proxy()->sort(2);
        else if (step == QLatin1String("search"))
            view.proxy()->setSearchText(QStringLiteral("cherry"));
        else if (step == QLatin1String("remove"))
            model->remove(0);
        else if (step == QLatin1String("sort down, remove")) {
            view.proxy()->sort(2, Qt::DescendingOrder);
            model->remove(0);
        } else if (step == QLatin1String("sort, replace")) {
            view.proxy()->sort(2);
            model->replace(2, {QStringLiteral("INV-2"), QStringLiteral("cherry & Co"), 1.0, 1, QString()});
        } else if (step == QLatin1String("search, append")) {
            view.proxy()->setSearchText(QStringLiteral("c"));
            model->append({QStringLiteral("INV-5"), QStringLiteral("Cedi Co"), 5.0, 1, QString()});
            view.proxy()->setSearchText(QStringLiteral("co"));
        } else if (step == QLatin1String("hide"))
            view.proxy()->setSearchText(QStringLiteral("apple"));
        QCOMPARE(column(*table->model(), 0), shown);
        const QModelIndex current = table->currentIndex();
        QCOMPARE(current.isValid() ? current.data().toString() : QString(), chosen);
        // Checks the way back from a shown row to its record. After "sorted", for example, INV-2
        // is shown in row 3 but is row 2 of the model.
        if (current.isValid())
            QCOMPARE(model->at(view.sourceRow(current.row())).number, chosen);
        delete model;
    }

    void theViewFollowsItsModel()
    {
        RecordModel<Doc> *model = docModel(this);
        RecordListView view(QStringLiteral("docs"));
        QSignalSpy retries(&view, &RecordListView::retryRequested);
        view.setModel(model);
        // A model without records counts as empty even though no load has begun.
        QCOMPARE(view.state(), RecordListView::State::empty);
        QCOMPARE(view.table()->objectName(), QStringLiteral("docsTable"));
        // The delegates are picked by the kind of the column. A text column gets none of its own
        // and is left to the table's default.
        QVERIFY(qobject_cast<MoneyDelegate *>(view.table()->itemDelegateForColumn(2)));
        QVERIFY(qobject_cast<QuantityDelegate *>(view.table()->itemDelegateForColumn(3)));
        QCOMPARE(view.table()->itemDelegateForColumn(0), nullptr);

        view.beginLoad();
        QCOMPARE(view.state(), RecordListView::State::loading);
        // New records alone end the loading state; no further call is needed.
        model->setRecords(someDocs());
        QCOMPARE(view.state(), RecordListView::State::records);
        // There are records but the search hides them, which is told apart from a list that has
        // none.
        view.proxy()->setSearchText(QStringLiteral("nobody"));
        QCOMPARE(view.state(), RecordListView::State::noMatches);
        view.proxy()->setSearchText(QString());
        QCOMPARE(view.state(), RecordListView::State::records);

        // The type of the exception decides the state: a lost connection gives offline, while an
        // answer from the server such as 403 gives failed, with a message to suit.
        view.showFailure(std::make_exception_ptr(OfflineException()));
        QCOMPARE(view.state(), RecordListView::State::offline);
        QCOMPARE(failureMessage(view), QStringLiteral("No connection to the server."));
        view.showFailure(std::make_exception_ptr(ApiException(403, QString())));
        QCOMPARE(view.state(), RecordListView::State::failed);
        QCOMPARE(failureMessage(view), QStringLiteral("You do not have permission to do that."));
        QPushButton *retry = view.findChild<QWidget *>(QStringLiteral("loadFailure"))
                                 ->findChild<QPushButton *>(QStringLiteral("emptyStateAction"));
        QVERIFY(retry);
        QCOMPARE(retry->text(), QStringLiteral("Retry"));
        retry->click();
        QCOMPARE(retries.count(), 1);
        // New rows end the failure.
        model->setRecords({});
        QCOMPARE(view.state(), RecordListView::State::empty);
        delete model;
    }

    void aStaleAnswerIsDropped_data()
    {
        QTest::addColumn<bool>("staleFails");
        QTest::newRow("stale answer") << false;
        QTest::newRow("stale failure") << true;
    }

    // Both loads are started before either has an answer, and the newer one ends first. The older
    // must then answer false and leave the rows and the state alone, whether it brings records or
    // an error.
    void aStaleAnswerIsDropped()
    {
        QFETCH(bool, staleFails);
        RecordModel<Doc> *model = docModel(this);
        RecordListView view(QStringLiteral("docs"));
        view.setModel(model);
        test::Gate older;
        test::Gate newer;
        const QList<Doc> olderRows{{QStringLiteral("OLD")}};
        const QList<Doc> newerRows{{QStringLiteral("NEW")}};
        auto first = loadRecords(&view, model, test::after(&older, olderRows));
        auto second = loadRecords(&view, model, test::after(&newer, newerRows));
        // Has to be queued before the wait, which blocks this function while its event loop runs;
        // the gate then opens from inside that loop.
        QTimer::singleShot(0, &newer, &test::Gate::open);
        QCOMPARE(test::wait(std::move(second)), true);
        QTimer::singleShot(0, &older, [&older, staleFails] {
            if (staleFails)
                older.fail(std::make_exception_ptr(OfflineException()));
            else
                older.open();
        });
        QCOMPARE(test::wait(std::move(first)), false);
        // Neither the old rows nor, in the second case, the offline panel has taken the place of
        // the newer answer.
        QCOMPARE(column(*view.proxy(), 0), list({"NEW"}));
        QCOMPARE(view.state(), RecordListView::State::records);
        delete model;
    }

    // The load outlives the view it was started for. It must notice this when the answer comes,
    // not touch the deleted view, and answer false.
    void aViewClosedWhileItsLoadHangsGetsNothing()
    {
        RecordModel<Doc> *model = docModel(this);
        auto *view = new RecordListView(QStringLiteral("docs"));
        view->setModel(model);
        test::Gate gate;
        auto load = loadRecords(view, model, test::after(&gate, someDocs()));
        delete view;
        QTimer::singleShot(0, &gate, &test::Gate::open);
        QCOMPARE(test::wait(std::move(load)), false);
        // The model is still alive and could have taken the records, but an answer for a closed
        // view is dropped whole.
        QCOMPARE(model->rowCount(), 0);
        delete model;
    }
};

QTEST_MAIN(TestUiRecords)
#include "tst_ui_records.moc"
