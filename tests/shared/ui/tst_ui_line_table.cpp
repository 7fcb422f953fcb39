// The editable line table: the line model under the model tester, what a
// typed text reads as in each kind of cell (an unreadable one kept as typed
// and reported, never 0), the table on demand with 10,000 lines and one
// editor at a time, row buttons, the table with every editor open, and
// finding the first cell that does not read.
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/line_model.h"
#include "shared/ui/line_table.h"
#include "shared/ui/roles.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace tandivo;
using namespace tandivo::ui;

namespace {

// One row of the test sheet. Tests fill it by position (product, counted, price, note, locked), so
// a field added in the middle shifts the values in those braces.
struct Count
{
    QString product;
    // Holds no value when the cell is empty, which keeps "not counted" apart from a count of 0.
    std::optional<double> counted;
    double price = 0;
    QString note;
    // Switches off the count cell and the remove button through their enabled callbacks; the other
    // columns take no notice of it.
    bool locked = false;
};

// These values serve as column indexes, so their order must match the column list in Sheet's
// constructor.
enum Col { productCol, countedCol, priceCol, noteCol, valueCol, removeCol };

// Builds the six-column model the tests share in shape, not in state. The column callbacks capture
// this and the destructor deletes the model, so a Sheet has to stay where it was built and must
// not be copied.
struct Sheet
{
    QList<QString> products{QStringLiteral("Bar soap"), QStringLiteral("Malt drink")};
    LineModel<Count> *model = nullptr;
    QList<CellInput> written;

    Sheet()
    {
        // One entry for each Col value, in that order. A column gives either a text or a number to
        // show, and one without a write callback takes no typed text into the line.
        model = new LineModel<Count>(
            {{.title = QStringLiteral("Product"),
              .kind = CellKind::product,
              .name = QStringLiteral("product"),
              .text = [](const Count &c) { return c.product; },
              .pickerHint = QStringLiteral("Type a product"),
              .bindPicker =
                  [this](SearchPickerField &picker, int row) {
                      // An empty product is handed over as no choice, because the empty string is
                      // not among the products on offer.
                      const QString now = model->line(row).product;
                      picker.setOptions<QString>(products, now.isEmpty() ? std::nullopt : std::optional(now),
                                                 {.labelOf = [](const QString &p) { return p; },
                                                  .onChanged =
                                                      [this, row](std::optional<QString> p) {
                                                          // The row number is captured when the picker is
                                                          // bound. The choice goes in through changeLine, so
                                                          // the model knows of the change, and a cleared
                                                          // choice turns back into an empty product.
                                                          model->changeLine(row, [&p](Count &c) {
                                                              c.product = p.value_or(QString());
                                                          });
                                                      }});
                  }},
             {.title = QStringLiteral("Counted"),
              .kind = CellKind::quantity,
              .name = QStringLiteral("counted"),
              .number = [](const Count &c) { return c.counted; },
              .write =
                  [this](Count &c, const CellInput &in) {
                      written.append(in);
                      // An empty text arrives here without a value, so clearing the cell clears
                      // the count instead of setting it to 0.
                      c.counted = in.value;
                  },
              .enabled = [](const Count &c) { return !c.locked; },
              .width = 100},
             {.title = QStringLiteral("Price"),
              .kind = CellKind::money,
              .name = QStringLiteral("price"),
              .number = [](const Count &c) { return c.price; },
              .write = [](Count &c, const CellInput &in) { c.price = in.value.value_or(0); },
              .check = [](const QString &t) -> std::optional<QString> {
                  // A blank price is stopped here and never reaches write, whose value_or(0) would
                  // otherwise turn it into a price of 0.
                  if (t.trimmed().isEmpty())
                      return QStringLiteral("Enter a price");
                  // No objection from the column is not yet acceptance: "12,5" passes this check
                  // and is then reported because it does not read as money.
                  return std::nullopt;
              },
              .width = 100},
             {.title = QStringLiteral("Note"),
              .name = QStringLiteral("note"),
              .text = [](const Count &c) { return c.note; },
              .write = [](Count &c, const CellInput &in) { c.note = in.text; },
              .stretch = 2},
             {.title = QStringLiteral("Value"),
              .kind = CellKind::shown,
              .number = [](const Count &c) { return c.counted.value_or(0) * c.price; },
              .width = 90},
             {.title = QString(),
              .kind = CellKind::button,
              .name = QStringLiteral("remove"),
              .enabled = [](const Count &c) { return !c.locked; },
              .width = 40,
              .glyph = Glyph::close,
              .toolTip = QStringLiteral("Remove line"),
              .press = [this](int row) { model->removeLine(row); }}});
    }
    // Tests declare the Sheet before the table or page that uses its model. Locals are destroyed
    // in reverse order, so the view is gone before the model is deleted.
    ~Sheet() { delete model; }

    // Row i gets the product "Item i", a count of i and a price of 2.50, so a test can tell from
    // the product which rows are left after a removal.
    QList<Count> lines(int n) const
    {
        QList<Count> out;
        out.reserve(n);
        for (int i = 0; i < n; ++i)
            out.append(Count{QStringLiteral("Item %1").arg(i), i, 2.5, QString(), false});
        return out;
    }
    // Makes a fresh index on each call, since a plain QModelIndex must not be kept across inserted
    // or removed rows.
    QModelIndex at(int row, int column) const { return model->index(row, column); }
};

// The rectangle is in viewport coordinates, so clicks and grabs that use it must go to
// table.viewport(), not to the table itself.
QRect cellRect(LineTable &table, int row, int column)
{
    return table.visualRect(table.model()->index(row, column));
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for its namesake. Models and tables are locals of the slots, so no test depends on what another
// one left behind.
class TestUiLineTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Changes the model in each way it offers while the tester listens to its signals; a wrong or
    // missing row signal fails the test at the step that caused it.
    void theModelPassesTheTester()
    {
        Sheet s;
        // Attached before the first setLines, so that filling the empty model is checked too.
        QAbstractItemModelTester tester(s.model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        s.model->setLines(s.lines(5));
        s.model->appendLine();
        s.model->insertLine(0, Count{QStringLiteral("first")});
        s.model->removeLine(3);
        s.model->removeLine(99); // nothing
        s.model->replaceLine(1, Count{QStringLiteral("other")});
        QVERIFY(s.model->setData(s.at(2, countedCol), QStringLiteral("7")));
        // An unreadable text still returns true: the cell accepts it as typed and reports a
        // problem. False is for cells that cannot be edited.
        QVERIFY(s.model->setData(s.at(2, countedCol), QStringLiteral("x")));
        // Five lines, plus one appended and one inserted, less the one removed at row 3. Row 99
        // does not exist and the replacement keeps the count.
        QCOMPARE(s.model->rowCount(), 6);
        QCOMPARE(s.model->headerData(countedCol, Qt::Horizontal).toString(), QStringLiteral("Counted"));
        // A number column's header is aligned right.
        QCOMPARE(s.model->headerData(countedCol, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignRight | Qt::AlignVCenter));
    }

    // Each row names the cell, the typed text, what the cell then shows, the problem reported
    // (empty if accepted) and the line's count and price afterwards. A refused text therefore
    // expects the starting 3 and 2.5.
    void typedTexts_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("problem");
        // Here -1 means that the line holds no count, matching the value_or(-1) in the test.
        QTest::addColumn<double>("counted");
        QTest::addColumn<double>("price");
        // The line starts with 3 counted at 2.50.
        QTest::newRow("a quantity") << int(countedCol) << "1,250.5"
                                    << "1250.5"
                                    << "" << 1250.5 << 2.5;
        // The cut reaches the line as well as the display: it stores 0.123, not 0.1234.
        QTest::newRow("three decimals at most") << int(countedCol) << "0.1234"
                                                << "0.123"
                                                << "" << 0.123 << 2.5;
        // Money is shown with grouping and two decimals, while the quantity above drops its comma:
        // 1,250.5 shows as 1250.5.
        QTest::newRow("money the house way") << int(priceCol) << "1234.5"
                                             << "1,234.50"
                                             << "" << 3.0 << 1234.5;
        QTest::newRow("letters are kept as typed") << int(countedCol) << "12a"
                                                   << "12a"
                                                   << "Enter a quantity such as 2 or 1.5" << 3.0 << 2.5;
        // Commas as such are allowed, as in 1,250.5 above. This one is refused rather than taken
        // for 12.5 or 125.
        QTest::newRow("a machine's comma is no decimal point")
            << int(priceCol) << "12,5"
            << "12,5"
            << "Enter an amount such as 1,234.50" << 3.0 << 2.5;
        // It reads as a number but is out of range, so its message differs from the one for
        // letters.
        QTest::newRow("a refused negative") << int(countedCol) << "-2"
                                            << "-2"
                                            << "Enter a quantity of 0 or more" << 3.0 << 2.5;
        // The message comes from the price column's check, not from the general one for amounts,
        // and the typed space is kept.
        QTest::newRow("the column's own check") << int(priceCol) << " "
                                                << " "
                                                << "Enter a price" << 3.0 << 2.5;
        QTest::newRow("empty is no value") << int(countedCol) << ""
                                           << ""
                                           << "" << -1.0 << 2.5;
    }

    void typedTexts()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, problem);
        QFETCH(double, counted);
        QFETCH(double, price);
        Sheet s;
        s.model->setLines({Count{QStringLiteral("Soap"), 3, 2.5}});
        // Set up after setLines, so the spy counts only what the edit itself sends.
        QSignalSpy changed(s.model, &LineTableModel::linesChanged);
        QVERIFY(s.model->setData(s.at(0, column), typed));
        QCOMPARE(s.at(0, column).data().toString(), shown);
        QCOMPARE(s.at(0, column).data(LineTableModel::problemRole).toString(), problem);
        QCOMPARE(s.model->problemCount(), problem.isEmpty() ? 0 : 1);
        // A text that does not read leaves the line as it was: no silent 0.
        QCOMPARE(s.model->line(0).counted.value_or(-1), counted);
        QCOMPARE(s.model->line(0).price, price);
        // linesChanged tells that a line took a value: once for an accepted text, not at all for
        // one that was only kept in the cell.
        QCOMPARE(changed.count(), problem.isEmpty() ? 1 : 0);
        if (!problem.isEmpty()) {
            QCOMPARE(s.at(0, column).data(Qt::ToolTipRole).toString(), problem);
            QCOMPARE(s.model->firstProblem()->message, problem);
            // Mended, the cell reads again and the line takes it.
            QVERIFY(s.model->setData(s.at(0, column), QStringLiteral("4")));
            QCOMPARE(s.model->problemCount(), 0);
            // The refused cases lie in either of the two number columns, so the mended value is
            // looked up in the one that was edited.
            QCOMPARE(column == countedCol ? *s.model->line(0).counted : s.model->line(0).price, 4.0);
        }
    }

    // Covers two ways to be read-only: the count is disabled because its line is locked, while the
    // value column can never be edited, whatever the line.
    void readOnlyCellsRefuseEdits()
    {
        Sheet s;
        s.model->setLines({Count{QStringLiteral("Soap"), 3, 2.5, QString(), true}});
        QVERIFY(!s.model->setData(s.at(0, countedCol), QStringLiteral("9")));
        QVERIFY(!s.model->setData(s.at(0, valueCol), QStringLiteral("9")));
        QCOMPARE(*s.model->line(0).counted, 3.0);
        // A disabled cell loses all its flags, so it cannot be selected either; the worked-out
        // value only has to lack the editable flag.
        QCOMPARE(s.at(0, countedCol).flags(), Qt::NoItemFlags);
        QVERIFY(!(s.at(0, valueCol).flags() & Qt::ItemIsEditable));
        // 3 counted at 2.50. A shown column does not pad to two decimals as a money column does.
        QCOMPARE(s.at(0, valueCol).data().toString(), QStringLiteral("7.5"));
        s.model->press(0, removeCol); // a disabled button does nothing
        QCOMPARE(s.model->rowCount(), 1);
    }

    // Problems are kept by row, so they must move when rows are inserted or removed above them and
    // go when their line is removed or replaced.
    void problemsFollowTheirRows()
    {
        Sheet s;
        s.model->setLines(s.lines(4));
        s.model->setData(s.at(2, priceCol), QStringLiteral("abc"));
        s.model->setData(s.at(3, countedCol), QStringLiteral("x"));
        QCOMPARE(s.model->problemCount(), 2);
        s.model->insertLine(0, Count{});
        // The insert at the top moved the bad price from row 2 to 3 and the bad count from 3 to 4;
        // the lowest row is reported first.
        QCOMPARE(s.model->firstProblem()->row, 3);
        QCOMPARE(s.model->firstProblem()->column, int(priceCol));
        QCOMPARE(s.at(3, priceCol).data().toString(), QStringLiteral("abc"));
        s.model->removeLine(3);
        QCOMPARE(s.model->problemCount(), 1);
        // The same row number but the other problem: removing row 3 took "abc" with it and the bad
        // count moved up from row 4.
        QCOMPARE(s.model->firstProblem()->row, 3);
        s.model->replaceLine(3, Count{QStringLiteral("fresh"), 1, 1});
        QCOMPARE(s.model->problemCount(), 0);
        QVERIFY(!s.model->firstProblem());
        s.model->setData(s.at(1, countedCol), QStringLiteral("x"));
        // New lines drop every old problem, even though row 1 exists in the new set as well.
        s.model->setLines(s.lines(2));
        QCOMPARE(s.model->problemCount(), 0);
    }

    // With takesUnreadable set, write is called for a text that does not read too. It gets the
    // text with readable false and no value, and the line decides what to keep.
    void aLineThatReadsItsOwnWayGetsTheTextToo()
    {
        // Declared before the model because the write callback holds a reference to it.
        QList<CellInput> got;
        LineModel<QString> model({{.title = QStringLiteral("Qty"),
                                   .kind = CellKind::quantity,
                                   .text = [](const QString &t) { return t; },
                                   .write =
                                       [&got](QString &t, const CellInput &in) {
                                           got.append(in);
                                           t = in.text;
                                       },
                                   .takesUnreadable = true}});
        model.setLines({QStringLiteral("1")});
        QVERIFY(model.setData(model.index(0, 0), QStringLiteral("two")));
        QCOMPARE(got.size(), 1);
        QVERIFY(!got[0].readable);
        QVERIFY(!got[0].value);
        QCOMPARE(model.line(0), QStringLiteral("two"));
        QCOMPARE(model.problemCount(), 1); // still reported: a form can block its save
        QVERIFY(model.setData(model.index(0, 0), QStringLiteral("2")));
        QCOMPARE(model.problemCount(), 0);
        QCOMPARE(*got[1].value, 2.0);
    }

    // Shows the cost of a long table: editors are made for the cell being edited, not for each
    // row, so the number of visible child widgets must not grow with the lines or with scrolling.
    void onDemandTenThousandLinesMakeNoWidgetPerRow()
    {
        Sheet s;
        s.model->setLines(s.lines(10000));
        LineTable table(s.model, QStringLiteral("countSheet"));
        table.resize(900, 600);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // At most the one editor of the cell being edited.
        const auto widgets = [&table] {
            // Only direct children count, so the inner widgets of an editor such as the picker do
            // not add to the total.
            const QList<QWidget *> all =
                table.viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
            // A closed editor is hidden at once and deleted later.
            return std::count_if(all.begin(), all.end(), [](QWidget *w) { return !w->isHidden(); });
        };
        QVERIFY(widgets() <= 1);
        table.scrollToBottom();
        QVERIFY(widgets() <= 1);
        QCOMPARE(table.columnWidth(countedCol), 100);
        // The note column has stretch 2 and the product column sets none, so the note gets twice
        // the width. Whole-pixel widths need the small tolerance.
        QVERIFY(qAbs(table.columnWidth(noteCol) - 2 * table.columnWidth(productCol)) <= 2);

        // The arrows move without editing; typing on a cell opens its editor,
        // and each keystroke reaches the line.
        table.setFocus();
        table.setCurrentIndex(s.at(9997, countedCol));
        QTest::keyClick(&table, Qt::Key_Down);
        QCOMPARE(table.currentIndex(), s.at(9998, countedCol));
        QVERIFY(!table.editorAt(9998, countedCol));
        // The first key both opens the editor and is typed into it. It replaces the old count of
        // 9998, so the line now holds 1.
        QTest::keyClick(&table, Qt::Key_1);
        auto *editor = qobject_cast<QLineEdit *>(table.editorAt(9998, countedCol));
        QVERIFY(editor);
        QCOMPARE(*s.model->line(9998).counted, 1.0);
        // Sent to the editor, not the table. The result of 12 shows that opening by key leaves the
        // first digit unselected; otherwise the 2 would replace it.
        QTest::keyClick(editor, Qt::Key_2); // the editor has the focus now
        QCOMPARE(editor->objectName(), QStringLiteral("counted"));
        QCOMPARE(editor->text(), QStringLiteral("12"));
        QCOMPARE(*s.model->line(9998).counted, 12.0);
        QCOMPARE(widgets(), 1);
        // Enter takes it and moves down the column, as in a sheet.
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor need not be gone as soon as the key returns, so this polls until the table no
        // longer reports one.
        QTRY_VERIFY(!table.editorAt(9998, countedCol));
        QCOMPARE(table.currentIndex(), s.at(9999, countedCol));
        QCOMPARE(s.at(9998, countedCol).data().toString(), QStringLiteral("12"));
        QTest::keyClicks(&table, QStringLiteral("5"));
        QCOMPARE(*s.model->line(9999).counted, 5.0);
        // Escape leaves the cell as typed so far; a click edits another one.
        QTest::keyClick(table.editorAt(9999, countedCol), Qt::Key_Escape);
        QTRY_VERIFY(!table.editorAt(9999, countedCol));
        // One click is enough to open the editor, and it must replace any other so that the total
        // stays at one.
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cellRect(table, 9999, noteCol).center());
        QVERIFY(qobject_cast<QLineEdit *>(table.editorAt(9999, noteCol)));
        QVERIFY(widgets() <= 1);
    }

    void aCellThatDoesNotReadIsFramedInRed()
    {
        Sheet s;
        s.model->setLines(s.lines(3));
        LineTable table(s.model, QStringLiteral("sheet"));
        table.resize(700, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        const QRect cell = cellRect(table, 1, priceCol);
        // Counts the pixels in the error colour along one horizontal line, 3 pixels below the
        // cell's top. The grab paints the viewport anew, so no wait for a repaint is needed.
        const auto redIn = [&table, cell] {
            const QImage image = table.viewport()->grab().toImage();
            int red = 0;
            for (int x = cell.left(); x <= cell.right(); ++x) {
                if (image.pixelColor(x, cell.top() + 3) == color(ColorRole::error))
                    ++red;
            }
            return red;
        };
        QCOMPARE(redIn(), 0);
        s.model->setData(s.at(1, priceCol), QStringLiteral("1.2.3"));
        // More than half the width must be red, which takes an edge running along the cell; side
        // edges or red letters would give only a few pixels.
        QVERIFY(redIn() > cell.width() / 2);
    }

    void rowButtonsPressByClickAndByKey()
    {
        Sheet s;
        s.model->setLines(s.lines(3));
        LineTable table(s.model, QStringLiteral("sheet"));
        table.resize(700, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cellRect(table, 0, removeCol).center());
        // Polled, because the row may be removed after the click has returned.
        QTRY_COMPARE(s.model->rowCount(), 2);
        QCOMPARE(s.model->line(0).product, QStringLiteral("Item 1"));
        table.setFocus();
        // Item 0 is gone, so row 1 is now Item 2. Space removes that one, and Item 1 must be the
        // line left.
        table.setCurrentIndex(s.at(1, removeCol));
        QTest::keyClick(&table, Qt::Key_Space);
        QTRY_COMPARE(s.model->rowCount(), 1);
        QCOMPARE(s.model->line(0).product, QStringLiteral("Item 1"));
        QCOMPARE(s.at(0, removeCol).data(Qt::ToolTipRole).toString(), QStringLiteral("Remove line"));
    }

    // Follows a choice all the way: the click opens the picker, bindPicker ties it to row 0, and
    // taking an option writes the product through changeLine.
    void aProductCellOpensAPickerBoundToItsLine()
    {
        Sheet s;
        s.model->setLines({Count{}});
        LineTable table(s.model, QStringLiteral("sheet"));
        table.resize(700, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cellRect(table, 0, productCol).center());
        auto *picker = qobject_cast<SearchPickerField *>(table.editorAt(0, productCol));
        QVERIFY(picker);
        QCOMPARE(picker->lineEdit()->placeholderText(), QStringLiteral("Type a product"));
        picker->lineEdit()->setFocus();
        // Lower-case "malt" has to find "Malt drink"; Return then takes the match, and both the
        // line and the field show the full name.
        QTest::keyClicks(picker->lineEdit(), QStringLiteral("malt"));
        QTest::keyClick(picker->lineEdit(), Qt::Key_Return);
        QCOMPARE(s.model->line(0).product, QStringLiteral("Malt drink"));
        QCOMPARE(picker->lineEdit()->text(), QStringLiteral("Malt drink"));
    }

    void everyEditorOpenMakesRowsOfFields()
    {
        Sheet s;
        s.model->setLines(s.lines(2));
        LineTable table(s.model, QStringLiteral("lineTable"), nullptr, LineEditing::alwaysOpen);
        table.resize(800, 200);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QVERIFY(qobject_cast<SearchPickerField *>(table.editorAt(1, productCol)));
        QVERIFY(qobject_cast<QLineEdit *>(table.editorAt(1, noteCol)));
        QVERIFY(qobject_cast<QToolButton *>(table.editorAt(1, removeCol)));
        QVERIFY(!table.editorAt(1, valueCol)); // worked out, never edited
        // With every editor open the table is as tall as its header and rows plus 2 pixels, so it
        // grows with each line rather than keeping the 200 it was resized to.
        QCOMPARE(table.height(), table.horizontalHeader()->sizeHint().height() + 2 * table.rowHeight() + 2);
        s.model->appendLine(Count{QStringLiteral("new"), 1, 1});
        // A row added later gets its editors at once, without being clicked.
        QVERIFY(table.editorAt(2, countedCol));
        QCOMPARE(table.height(), table.horizontalHeader()->sizeHint().height() + 3 * table.rowHeight() + 2);

        auto *price = qobject_cast<QLineEdit *>(table.editorAt(0, priceCol));
        price->setFocus();
        // Selecting first makes the typed key replace the old text. Below, the same step keeps "x"
        // from staying in front of the 7.
        price->selectAll();
        QTest::keyClicks(price, QStringLiteral("x"));
        QVERIFY(isInvalid(price));
        // The field is marked as invalid while the line keeps its last good price.
        QCOMPARE(s.model->line(0).price, 2.5);
        price->selectAll();
        QTest::keyClicks(price, QStringLiteral("7"));
        QVERIFY(!isInvalid(price));
        QCOMPARE(s.model->line(0).price, 7.0);

        // A locked line's button is off.
        s.model->changeLine(2, [](Count &c) { c.locked = true; });
        // The open button follows a change made through the model, without the row being built
        // again by the test.
        QVERIFY(!table.editorAt(2, removeCol)->isEnabled());
        QTest::mouseClick(table.editorAt(1, removeCol), Qt::LeftButton);
        QTRY_COMPARE(s.model->rowCount(), 2);
    }

    void revealingAProblemFocusesItsCell_data()
    {
        QTest::addColumn<bool>("alwaysOpen");
        QTest::newRow("on demand") << false;
        QTest::newRow("every editor open") << true;
    }

    // revealProblem must do three things: return the message, bring the cell into view and put the
    // focus in its editor. Both editing modes have to behave alike.
    void revealingAProblemFocusesItsCell()
    {
        QFETCH(bool, alwaysOpen);
        Sheet s;
        // On demand, 500 lines put row 420 far below a table 300 pixels high, so the scrolling is
        // tested as well.
        s.model->setLines(s.lines(alwaysOpen ? 5 : 500));
        LineTable table(s.model, QStringLiteral("sheet"), nullptr,
                        alwaysOpen ? LineEditing::alwaysOpen : LineEditing::onDemand);
        table.resize(800, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // hasFocus is true only inside the active window, so the check further down needs this.
        table.activateWindow();
        QCOMPARE(table.revealProblem(), std::nullopt);
        const int row = alwaysOpen ? 3 : 420;
        s.model->setData(s.at(row, priceCol), QStringLiteral("ten"));
        // The message counts rows from 1 for the reader: row 420 of the model is named "Row 421".
        QCOMPARE(table.revealProblem(),
                 std::optional<QString>(
                     QStringLiteral("Row %1, Price: Enter an amount such as 1,234.50").arg(row + 1)));
        auto *editor = qobject_cast<QLineEdit *>(table.editorAt(row, priceCol));
        QVERIFY(editor);
        // The editor opens with the text as typed, not with the 2.50 the line still holds, so the
        // user can see what to mend.
        QCOMPARE(editor->text(), QStringLiteral("ten"));
        QTRY_VERIFY(editor->hasFocus());
        QVERIFY(table.viewport()->rect().intersects(cellRect(table, row, priceCol)));
    }

    // "Add a line" gives the new line's first cell the focus (its product),
    // on demand or with every editor open; Tab then goes on to its count.
    void aNewLineTakesTheFocus_data()
    {
        QTest::addColumn<bool>("alwaysOpen");
        QTest::newRow("on demand") << false;
        QTest::newRow("every editor open") << true;
    }
    void aNewLineTakesTheFocus()
    {
        QFETCH(bool, alwaysOpen);
        Sheet s;
        s.model->setLines(s.lines(2));
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        auto *table = new LineTable(s.model, QStringLiteral("sheet"), &page,
                                    alwaysOpen ? LineEditing::alwaysOpen : LineEditing::onDemand);
        layout->addWidget(table);
        // The callback only appends the line. Moving the focus to it is up to the button, which is
        // why the button is given the table.
        QPushButton *add = addLineButton(table, QStringLiteral("addLine"), QStringLiteral("Add a line"),
                                         &page, [&s] { s.model->appendLine(); });
        layout->addWidget(add);
        page.resize(800, 400);
        page.show();
        // Waits for an active window, not just an exposed one, because the focus checks below
        // depend on it.
        QVERIFY(QTest::qWaitForWindowActive(&page));
        add->setFocus();
        QTest::keyClick(add, Qt::Key_Space);
        QCOMPARE(s.model->rowCount(), 3);
        auto *picker = qobject_cast<SearchPickerField *>(table->editorAt(2, productCol));
        QVERIFY(picker);
        // The focus has to land in the picker's inner line edit, where typing goes, not on the
        // picker around it.
        QTRY_COMPARE(QApplication::focusWidget(), picker->lineEdit());
        if (alwaysOpen) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_COMPARE(QApplication::focusWidget(), table->editorAt(2, countedCol));
        } else {
            // On demand the count has no editor to move to yet, so the test checks the table's
            // current cell, from which the keyboard carries on.
            QCOMPARE(table->currentIndex(), s.at(2, productCol));
        }
    }
};

// Supplies main with a QApplication, which widgets need. The moc include after it is required
// because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestUiLineTable)
#include "tst_ui_line_table.moc"
