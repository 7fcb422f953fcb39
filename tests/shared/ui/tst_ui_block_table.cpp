// The block table: its model under the model tester from before any data;
// the sort order of numeric and text columns; the limit with its note while
// the totals cover every row; a long block's columns fitting its widest
// cell; a row of the service's own total; negatives; a refresh with fewer
// columns; the sort line driven as a user does; and the still, document-like
// variant.
#include "shared/ui/block_document.h"
#include "shared/ui/block_table.h"
#include "shared/ui/block_table_model.h"
#include "shared/ui/theme.h"

#include "core/format.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace tandivo;
using namespace tandivo::ui;

namespace {

// A cell from short text: "12.5" is a number shown as "GHS 12.50", "-" a
// dash without a number; anything else is text without a number.
BlockCell cellFrom(const QString &s)
{
    bool ok = false;
    const double n = s.toDouble(&ok);
    if (ok)
        return numberCell(n, format::money(QStringLiteral("GHS"), n));
    if (s == u"-")
        return {QStringLiteral("\u2014")};
    return {s};
}

// Rows of "|"-separated cells; a row starting with "=" is the service's total.
Block blockOf(const QList<BlockColumn> &columns, const QStringList &rows)
{
    Block b{columns, {}};
    for (QString r : rows) {
        BlockRow row;
        if (r.startsWith(u'=')) {
            row.serviceTotal = true;
            r.remove(0, 1);
        }
        for (const QString &c : r.split(u'|'))
            row.cells.append(cellFrom(c));
        b.rows.append(row);
    }
    return b;
}

QStringList columnTexts(const QAbstractItemModel &m, int c)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.index(r, c).data().toString();
    return out;
}

BlockTotalsRule moneySums()
{
    return sumColumns(QStringLiteral("Total"),
                      [](int, double sum) { return format::money(QStringLiteral("GHS"), sum); });
}

const QList<BlockColumn> nameAndAmount{{QStringLiteral("Name")}, {QStringLiteral("Amount"), true}};

} // namespace

class TestBlockTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Attached before any data: every change below must keep the model sound.
    void modelUnderTheTester()
    {
        BlockTableModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTableView view;
        view.setModel(&model);
        model.setTotalsRule(moneySums());
        model.setBlock(blockOf(nameAndAmount, {"b|2", "a|1", "c|-", "d|4"}));
        view.setCurrentIndex(model.index(1, 0)); // "a": a remembered index through the sorts
        model.sortBy(1, false);
        QCOMPARE(columnTexts(model, 0), (QStringList{"d", "b", "a", "c", "Total"}));
        QCOMPARE(view.currentIndex().row(), 2);
        model.sortBy(0, true);
        QCOMPARE(view.currentIndex().row(), 0);
        model.setRowLimit(2);
        model.sortBy(1, true); // "a" is now out of the two shown
        model.setBlock(blockOf(nameAndAmount, {"=All|7", "x|7"}));
        model.setBlock(blockOf({{QStringLiteral("Only")}}, {"one"}));
        model.setTotalsRule({});
        model.setBlock({});
        QCOMPARE(model.rowCount(), 0);
    }

    // A long block is sorted and totalled on a thread of its own: its rows
    // show at once as they came, then sorted with their totals; a newer sort
    // or block wins over an older one still being worked out.
    void longBlocksArrangedOffTheThread()
    {
        BlockTableModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setInlineRows(3);
        model.setTotalsRule(moneySums());
        QStringList rows;
        for (int i = 1; i <= 8; ++i)
            rows << QStringLiteral("n%1|%1").arg(i);
        model.setBlock(blockOf(nameAndAmount, rows));
        model.sortBy(1, false);
        QVERIFY(model.isArranging());
        QCOMPARE(model.sortColumn(), 1);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("n1")); // as they came, meanwhile
        QCOMPARE(model.index(8, 1).data().toString(), QString());            // totals still to come
        QTRY_VERIFY(!model.isArranging());
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("n8"));
        QCOMPARE(model.index(8, 1).data(BlockTableModel::numberRole).toDouble(), 36.0);

        // Two sorts in a row: the second's order stands.
        model.sortBy(0, true);
        model.sortBy(1, true);
        QTRY_VERIFY(!model.isArranging());
        QTest::qWait(20);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("n1"));
        // A new block while a sort is worked out: the sort of the old one is dropped.
        model.sortBy(1, false);
        model.setBlock(blockOf(nameAndAmount, {"a|5", "b|50", "c|500", "d|5000"}));
        QTRY_VERIFY(!model.isArranging());
        QTest::qWait(20);
        QCOMPARE(columnTexts(model, 0), (QStringList{"d", "c", "b", "a", "Total"}));
        QCOMPARE(model.index(4, 1).data(BlockTableModel::numberRole).toDouble(), 5555.0);
    }

    void sortOrder_data()
    {
        QTest::addColumn<QStringList>("rows"); // name|amount
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("names");
        const QStringList amounts{"b|20", "a|-5", "c|-", "d|100", "e|x:none"};
        QTest::newRow("default: as they came")
            << amounts << -1 << false << QStringList{"b", "a", "c", "d", "e"};
        QTest::newRow("numbers descending: none last")
            << amounts << 1 << false << QStringList{"d", "b", "a", "c", "e"};
        QTest::newRow("numbers ascending: none first")
            << amounts << 1 << true << QStringList{"c", "e", "a", "b", "d"};
        // The number behind the text, not the text: "GHS 100.00" reads below "GHS 20.00".
        QTest::newRow("by number, not by text")
            << QStringList{"x|100", "y|20", "z|3"} << 1 << true << QStringList{"z", "y", "x"};
        QTest::newRow("text ignores case") << QStringList{"cherry|1", "Banana|2", "apple|3"} << 0 << true
                                           << QStringList{"apple", "Banana", "cherry"};
        // Code by code, not by locale: "Äpfel" after "zebra".
        QTest::newRow("text by character code")
            << QStringList{"\u00c9clair|1", "Zebra|2", "\u00c4pfel|3", "apple|4"} << 0 << true
            << QStringList{"apple", "Zebra", "\u00c4pfel", "\u00c9clair"};
        QTest::newRow("text descending") << QStringList{"cherry|1", "Banana|2", "apple|3"} << 0 << false
                                         << QStringList{"cherry", "Banana", "apple"};
        QTest::newRow("equal keys keep their order")
            << QStringList{"p|5", "q|5", "r|1", "s|5"} << 1 << false << QStringList{"p", "q", "s", "r"};
    }
    void sortOrder()
    {
        QFETCH(QStringList, rows);
        QFETCH(int, column);
        QFETCH(bool, ascending);
        QFETCH(QStringList, names);
        BlockTableModel model;
        model.setBlock(blockOf(nameAndAmount, rows));
        model.sortBy(column, ascending);
        QCOMPARE(columnTexts(model, 0), names);
    }

    // At most the limit shown, with the note; the totals row covers every row.
    void limitAndTotals_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("note"); // empty: none
        QTest::newRow("300 of 300") << 300 << 300 << 300 << "";
        QTest::newRow("300 of 301") << 301 << 300 << 300 << "Showing 300 of 301. Use the Text view.";
        QTest::newRow("no limit") << 1000 << -1 << 1000 << "";
        QTest::newRow("limit of none") << 5 << 0 << 0 << "Showing 0 of 5. Use the Text view.";
    }
    void limitAndTotals()
    {
        QFETCH(int, rows);
        QFETCH(int, limit);
        QFETCH(int, shown);
        QFETCH(QString, note);
        QStringList lines;
        double sum = 0;
        for (int i = 1; i <= rows; ++i) {
            lines << QStringLiteral("n%1|%2").arg(i).arg(i);
            sum += i;
        }
        BlockTable table(QStringLiteral("sales"));
        table.setTotalsRule(moneySums());
        table.setRowLimit(limit < 0 ? std::nullopt : std::optional<int>(limit), [](int s, int all) {
            return QStringLiteral("Showing %1 of %2. Use the Text view.").arg(s).arg(all);
        });
        table.setBlock(blockOf(nameAndAmount, lines));
        BlockTableModel *model = table.model();
        QCOMPARE(model->rowCount(), shown + 1);
        const int last = model->rowCount() - 1;
        QCOMPARE(model->rowKind(last), BlockTableModel::RowKind::totals);
        QCOMPARE(model->index(last, 0).data().toString(), QStringLiteral("Total"));
        QCOMPARE(model->index(last, 1).data(BlockTableModel::numberRole).toDouble(), sum);
        QCOMPARE(model->index(last, 1).data().toString(), format::money(QStringLiteral("GHS"), sum));
        auto *noteLabel = table.findChild<QLabel *>(QStringLiteral("salesNote"));
        QCOMPARE(noteLabel->isVisibleTo(&table), !note.isEmpty());
        if (!note.isEmpty())
            QCOMPARE(noteLabel->text(), note);
        // Sorted, the limit takes the first of the new order; totals unchanged.
        if (shown > 0) {
            model->sortBy(1, false);
            QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("n%1").arg(rows));
            QCOMPARE(model->index(model->rowCount() - 1, 1).data(BlockTableModel::numberRole).toDouble(),
                     sum);
        }
    }

    // The service's own total: last whatever the order, outside the limit,
    // and no totals row of the table's making beside it.
    void theServicesTotalRow()
    {
        BlockTableModel model;
        model.setTotalsRule(moneySums());
        model.setRowLimit(2);
        model.setBlock(blockOf(nameAndAmount, {"a|1", "=All|10", "b|4", "c|5"}));
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.bodyRowCount(), 3);
        QVERIFY(model.isLimited());
        QVERIFY(!model.hasTotalsRow());
        for (bool ascending : {true, false}) {
            model.sortBy(1, ascending);
            QCOMPARE(model.index(2, 0).data().toString(), QStringLiteral("All"));
            QCOMPARE(model.rowKind(2), BlockTableModel::RowKind::serviceTotal);
            QCOMPARE(model.index(2, 0).data(Qt::FontRole).value<QFont>().bold(), true);
        }
        QCOMPARE(columnTexts(model, 0), (QStringList{"c", "b", "All"}));
    }

    // A long block's columns are sized from a sample of its rows at first;
    // once the block has been looked through on the other thread, a wide
    // figure anywhere in it fits its column.
    void aWideCellDeepInALongBlock()
    {
        BlockTable table(QStringLiteral("t"));
        table.model()->setInlineRows(100);
        table.resize(900, 400);
        QStringList rows;
        for (int i = 0; i < 6000; ++i)
            rows << (i == 4001 ? QStringLiteral("deep|123456789") : QStringLiteral("n%1|1").arg(i));
        table.setBlock(blockOf(nameAndAmount, rows));
        QTRY_VERIFY(!table.model()->isArranging());
        const QString wide = format::money(QStringLiteral("GHS"), 123456789);
        QVERIFY(table.view()->columnWidth(1) > table.view()->fontMetrics().horizontalAdvance(wide));
    }

    // Red below zero in numeric cells only; the totals row in the accent.
    void negatives_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<bool>("red");
        QTest::newRow("negative amount") << "-5" << true << true;
        QTest::newRow("positive amount") << "5" << true << false;
        QTest::newRow("zero") << "0" << true << false;
        QTest::newRow("no number") << "-" << true << false;
        QTest::newRow("negative number in a text column") << "-5" << false << false;
    }
    void negatives()
    {
        QFETCH(QString, cell);
        QFETCH(bool, numeric);
        QFETCH(bool, red);
        BlockTableModel model;
        model.setTotalsRule(moneySums());
        model.setBlock(
            blockOf({{QStringLiteral("Name")}, {QStringLiteral("Figure"), numeric}}, {"x|" + cell}));
        const QVariant ink = model.index(0, 1).data(Qt::ForegroundRole);
        QCOMPARE(ink.isValid() && ink.value<QBrush>().color() == color(ColorRole::error), red);
        QCOMPARE(model.index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
                 numeric ? int(Qt::AlignRight) : 0);
        QCOMPARE(model.index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color(),
                 color(ColorRole::primary));
    }

    // A refresh with fewer columns than the sorted one falls back to the
    // order of the rows; the direction stays; a column still there stays.
    void aRefreshWithFewerColumns()
    {
        const QList<BlockColumn> three{
            {QStringLiteral("Name")}, {QStringLiteral("Qty"), true}, {QStringLiteral("Amount"), true}};
        BlockTable table(QStringLiteral("t"));
        table.setSortable(true);
        table.setBlock(blockOf(three, {"a|1|30", "b|2|10", "c|3|20"}));
        BlockTableModel *model = table.model();
        model->sortBy(2, true);
        QCOMPARE(columnTexts(*model, 0), (QStringList{"b", "c", "a"}));
        table.setBlock(blockOf(nameAndAmount, {"a|30", "b|10", "c|20"}));
        QCOMPARE(model->sortColumn(), -1);
        QVERIFY(model->ascending());
        QCOMPARE(columnTexts(*model, 0), (QStringList{"a", "b", "c"}));
        auto *sort = table.findChild<QComboBox *>(QStringLiteral("tSort"));
        QCOMPARE(sort->count(), 3);
        QCOMPARE(sort->currentText(), QStringLiteral("Default"));
        model->sortBy(1, true);
        table.setBlock(blockOf(nameAndAmount, {"x|3", "y|1"}));
        QCOMPARE(model->sortColumn(), 1);
        QCOMPARE(columnTexts(*model, 0), (QStringList{"y", "x"}));
    }

    // The sort line as a user drives it: a column chosen sorts descending,
    // the arrow flips it, another column keeps the direction; no rows: only
    // the empty text.
    void theSortLine()
    {
        QWidget window;
        auto *table = new BlockTable(QStringLiteral("t"), &window);
        table->setSortable(true);
        table->setBlock(blockOf(nameAndAmount, {"apple|1", "Banana|3", "cherry|2"}));
        window.resize(600, 400);
        window.show();
        auto *sort = table->findChild<QComboBox *>(QStringLiteral("tSort"));
        auto *direction = table->findChild<QToolButton *>(QStringLiteral("tDirection"));
        QVERIFY(sort->isVisible());
        QVERIFY(!direction->isVisible());
        QCOMPARE(sort->itemText(0), QStringLiteral("Default"));
        sort->setFocus();
        QTest::keyClick(sort, Qt::Key_Down); // "Name"
        QTest::keyClick(sort, Qt::Key_Down); // "Amount"
        QCOMPARE(table->model()->sortColumn(), 1);
        QCOMPARE(columnTexts(*table->model(), 0), (QStringList{"Banana", "cherry", "apple"}));
        QVERIFY(direction->isVisible());
        QCOMPARE(direction->toolTip(), QStringLiteral("Descending"));
        direction->click();
        QCOMPARE(direction->toolTip(), QStringLiteral("Ascending"));
        QCOMPARE(columnTexts(*table->model(), 0), (QStringList{"apple", "cherry", "Banana"}));
        QTest::keyClick(sort, Qt::Key_Up); // "Name", still ascending
        QCOMPARE(columnTexts(*table->model(), 0), (QStringList{"apple", "Banana", "cherry"}));
        QTest::keyClick(sort, Qt::Key_Up); // "Default"
        QVERIFY(!direction->isVisible());

        table->setBlock(blockOf(nameAndAmount, {}));
        QVERIFY(!sort->isVisible());
        QVERIFY(!table->view()->isVisible());
        QCOMPARE(table->findChild<QLabel *>(QStringLiteral("tEmpty"))->text(), QStringLiteral("No data."));
        QVERIFY(table->findChild<QLabel *>(QStringLiteral("tEmpty"))->isVisible());
    }

    // Fitted to its rows inside a page: as tall as header and rows, no scroll of its own.
    void fittedToItsRows()
    {
        QWidget window;
        auto *table = new BlockTable(QStringLiteral("t"), &window);
        table->setTotalsRule(moneySums());
        table->setFitToRows(true);
        QStringList rows;
        for (int i = 0; i < 40; ++i)
            rows << QStringLiteral("r%1|%1").arg(i);
        table->setBlock(blockOf(nameAndAmount, rows));
        window.resize(600, 300);
        window.show();
        QTableView *view = table->view();
        const int rowHeight = view->verticalHeader()->defaultSectionSize();
        QVERIFY(view->height() >= 41 * rowHeight);
        QCOMPARE(view->verticalScrollBar()->maximum(), 0);
    }

    // The still variant: every row, one line per cell from six columns on,
    // widths by the length of the texts, and no totals row with nothing in it.
    void theDocumentVariant_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("dense");
        QTest::newRow("five columns wrap") << 5 << false;
        QTest::newRow("six columns keep to a line") << 6 << true;
    }
    void theDocumentVariant()
    {
        QFETCH(int, columns);
        QFETCH(bool, dense);
        QList<BlockColumn> cols{{QStringLiteral("Name")}};
        QString row =
            QStringLiteral("A rather long product name that will not fit on one line of a narrow column");
        for (int c = 1; c < columns; ++c) {
            cols.append({QStringLiteral("N%1").arg(c), true});
            row += QStringLiteral("|%1").arg(-c);
        }
        BlockDocument doc(QStringLiteral("doc"));
        doc.setTotalsRule(moneySums());
        doc.setBlock(blockOf(cols, {row, row}));
        QCOMPARE(doc.isDense(), dense);
        const QList<double> shares = doc.columnShares();
        QCOMPARE(shares.size(), columns);
        // The name is capped at 34 characters of weight, a figure of "GHS -1.00" has 9.
        QVERIFY(qAbs(shares.at(0) / shares.at(1) - 34.0 / 9.0) < 1e-9);
        QCOMPARE(doc.totals().size(), columns);
        const int line = std::max(QFontMetrics(ui::font(TextRole::caption, Emphasis::plain)).height(),
                                  QFontMetrics(ui::font(TextRole::caption, Emphasis::strong)).height());
        const int oneLineRows = 4 * (line + 16) + 2; // header, two rows, totals
        const int h = doc.heightForWidth(500);
        QCOMPARE(h > oneLineRows, !dense); // the long name wraps onto more lines

        // A rule with nothing to say: no totals row at all.
        doc.setTotalsRule(
            [](const QList<BlockColumn> &c, const BlockRowsView &) { return QList<BlockCell>(c.size()); });
        QVERIFY(doc.totals().isEmpty());
        QVERIFY(doc.heightForWidth(500) < h);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    applyTheme(app);
    TestBlockTable test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ui_block_table.moc"
