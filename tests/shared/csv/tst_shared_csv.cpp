/*
 * Tests CSV reading and writing with fixed cases and generated texts. A fixed parse case is read
 * three ways: the table turned into lists, the same table through its views, and the
 * character-at-a-time model; all must give the expected rows. Generated texts have no written
 * answer, so there the model supplies it. Other tests cover table comparison, records keyed by
 * header name, the text written, the prefix that stops formulas, and a trip through writer and
 * reader. A test with a matching _data method runs once per data row, and the tests share no
 * state.
 */
#include "csv_reference.h"
#include "shared/csv/csv.h"

#include <QTest>

#include <random>

using namespace tandivo;
using tandivo::test::referenceParseCsv;

using Table = QList<QStringList>;

namespace {

// Each record as "name=value" entries, in its own order.
Table flatten(const QList<CsvRecord> &records)
{
    // Name and value are joined into one string so that records compare as a plain table, where a
    // wrong order of entries fails as surely as a wrong value.
    Table out;
    for (const CsvRecord &r : records) {
        QStringList entries;
        for (const auto &[name, value] : r.entries())
            entries.append(name + u'=' + value);
        out.append(entries);
    }
    return out;
}

// The table read cell by cell through the views, both by position and by
// iteration; the two must agree.
Table throughViews(const CsvTable &table)
{
    // Cells are copied into owned strings, so both tables have the same type as the expected one
    // and can be compared with it directly.
    Table byPosition;
    for (qsizetype r = 0; r < table.rowCount(); ++r) {
        QStringList row;
        for (qsizetype c = 0; c < table.columnCount(r); ++c)
            row.append(table.cell(r, c).toString());
        byPosition.append(row);
    }
    Table byIteration;
    for (const CsvRow row : table) {
        QStringList cells;
        for (const QStringView cell : row)
            cells.append(cell.toString());
        byIteration.append(cells);
    }
    // On a mismatch the caller gets a one-cell table that is not what it expects, so its own
    // comparison fails and the cell says why.
    return byPosition == byIteration ? byPosition : Table{{"views disagree"}};
}

// Texts of every shape: long plain runs and specials at every position, with
// characters that share a byte with a special (U+2C2C, U+0D0A) and surrogates.
QString randomText(std::mt19937 &gen)
{
    static const char16_t specials[] = {u',', u'"', u'\r', u'\n'};
    // The two surrogate halves are drawn independently, so texts hold lone and reversed halves as
    // well as proper pairs; the reader has to carry them through unchanged.
    static const char16_t others[] = {
        u'a', u'b', u' ', u'\u2C2C', u'\u0D0A', u'\u220D', char16_t(0xD83D), char16_t(0xDE00)};
    // Up to 300 units spans several blocks of 64, while the short lengths, 0 included, give texts
    // that fill no block.
    const int length = std::uniform_int_distribution<int>(0, 300)(gen);
    // The share is drawn once per text: at 1 percent a text of 300 has about three specials and
    // long plain runs, at 40 percent nearly every second unit is one.
    const int specialShare = std::uniform_int_distribution<int>(1, 40)(gen); // in percent
    QString text;
    for (int i = 0; i < length; ++i) {
        // A draw from 0 to 99 is below the share in exactly that many cases out of a hundred: with
        // a share of 40, the draws 0 to 39 give a special.
        if (std::uniform_int_distribution<int>(0, 99)(gen) < specialShare)
            text.append(QChar(specials[gen() % 4]));
        else
            text.append(QChar(others[gen() % 8]));
    }
    return text;
}

} // namespace

// The expected values in the _data methods spell out the rules of the format, so a changed rule
// needs its cases here and the model changed together.
class TestSharedCsv : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Table>("expected");
        const Table ab12{{"a", "b"}, {"1", "2"}};

        QTest::newRow("empty") << "" << Table{};
        // After the line ends are made uniform this is three LFs, hence three records of one empty
        // field, and such records are dropped.
        QTest::newRow("only line ends") << "\n\r\n\r" << Table{};
        QTest::newRow("CR LF") << "a,b\r\n1,2\r\n" << ab12;
        QTest::newRow("LF") << "a,b\n1,2\n" << ab12;
        QTest::newRow("CR") << "a,b\r1,2\r" << ab12;
        QTest::newRow("no final line end") << "a,b\n1,2" << ab12;
        QTest::newRow("mixed line ends") << "a,b\r1,2\r\n3,4\n" << Table{{"a", "b"}, {"1", "2"}, {"3", "4"}};
        // CR LF is matched before a lone CR, so the text becomes a, LF, LF, b, and the blank
        // record in between is dropped.
        QTest::newRow("CR CR LF is two line ends") << "a\r\r\nb" << Table{{"a"}, {"b"}};
        QTest::newRow("blank line dropped") << "a,b\n\n1,2\r\n\r\n" << ab12;
        // Two empty fields are a record; what counts as blank is a single empty field, not a row
        // whose fields are all empty.
        QTest::newRow("comma-only line") << "a,b\n,\n1,2" << Table{{"a", "b"}, {"", ""}, {"1", "2"}};
        QTest::newRow("comma-only text") << "," << Table{{"", ""}};
        QTest::newRow("trailing comma") << "a,\n" << Table{{"a", ""}};
        QTest::newRow("spaces kept") << " a , b \n" << Table{{" a ", " b "}};
        QTest::newRow("doubled quote inside quotes") << "\"x\"\"y\",z" << Table{{"x\"y", "z"}};
        // A quote opens quoting wherever it stands in a field, so the comma between c and d is
        // data and the whole text is one field.
        QTest::newRow("quotes mid-field") << "ab\"c,d\"e" << Table{{"abc,de"}};
        QTest::newRow("empty quotes outside quoting") << "a\"\"b" << Table{{"ab"}};
        // The first quote opens, the next two stand for one quote character, then comes the a, and
        // the last quote closes.
        QTest::newRow("three quotes") << "\"\"\"a\"" << Table{{"\"a"}};
        // Once read, a quoted empty field cannot be told from an empty line, so both are dropped
        // when they are alone in their row.
        QTest::newRow("quoted empty line is blank") << "a\n\"\"\nb" << Table{{"a"}, {"b"}};
        QTest::newRow("quoted empty field kept") << "\"\",b" << Table{{"", "b"}};
        QTest::newRow("quoted LF kept") << "\"a\nb\",c\n" << Table{{"a\nb", "c"}};
        QTest::newRow("quoted CR LF becomes LF") << "\"a\r\nb\"\r\nc" << Table{{"a\nb"}, {"c"}};
        QTest::newRow("quoted CR becomes LF") << "\"a\rb\"\rc" << Table{{"a\nb"}, {"c"}};
        QTest::newRow("quoted CR at the end") << "\"a\r" << Table{{"a\n"}};
        QTest::newRow("unclosed quote takes the rest") << "x,y\na,\"b\r\nc,d\n"
                                                       << Table{{"x", "y"}, {"a", "b\nc,d\n"}};
        // Quoting opens but no character follows, so at the end both field and row are empty and
        // no record is added.
        QTest::newRow("lone quote") << "\"" << Table{};
        QTest::newRow("quote closing the text") << "a\"" << Table{{"a"}};
        QTest::newRow("non-ASCII") << QStringLiteral("caf\u00e9,\u20ac5\n\U0001F600,x")
                                   << Table{{QStringLiteral("caf\u00e9"), QStringLiteral("\u20ac5")},
                                            {QStringLiteral("\U0001F600"), "x"}};
        QTest::newRow("long plain fields")
            << "Mineral water 1.5l pack,Kumasi Traders Ltd\r\nseasonal item for the dry months,x"
            << Table{{"Mineral water 1.5l pack", "Kumasi Traders Ltd"},
                     {"seasonal item for the dry months", "x"}};
        QTest::newRow("long quoted field with doubled quotes, comma and CR LF")
            << "\"The \"\"Big\"\" bottle, 1.5 litres\r\nreturnable\",next field here\r\n"
            << Table{{"The \"Big\" bottle, 1.5 litres\nreturnable", "next field here"}};
        // Long enough to be read in blocks of 64, with a pair split by a block's end.
        QTest::newRow("CR LF across a block edge") << QString(63, u'x') + "\r\n" + QString(100, u'y')
                                                   << Table{{QString(63, u'x')}, {QString(100, u'y')}};
        // The opening quote is at index 0 and the x run fills 1 to 62, so the doubled quote lies
        // at 63 and 64, on both sides of the first block's end.
        QTest::newRow("doubled quote across a block edge")
            << u'"' + QString(62, u'x') + "\"\"" + QString(100, u'y') + "\",z"
            << Table{{QString(62, u'x') + u'"' + QString(100, u'y'), "z"}};
        // Here the bytes 2C, 22, 0A and 0D sit in the low half, the high half or both. A reader
        // that compared bytes or narrowed the units carelessly would split at them. The one real
        // CR ends the first record and the one real comma splits the second.
        QTest::newRow("code units that share a byte with a comma or a line end")
            << QStringLiteral("\u2C2C\u2C2C\u0D0A\u0A0D\u2222\u2C00\u0A00\u000D\u2C2C,\u220D")
            << Table{{QStringLiteral("\u2C2C\u2C2C\u0D0A\u0A0D\u2222\u2C00\u0A00")},
                     {QStringLiteral("\u2C2C"), QStringLiteral("\u220D")}};
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(Table, expected);
        const CsvTable table = parseCsv(text);
        // The lists are compared first and the views after them, so a fault in the views alone
        // shows up at the next check.
        QCOMPARE(table.toLists(), expected);
        QCOMPARE(throughViews(table), expected);
        QCOMPARE(referenceParseCsv(text), expected); // the model agrees with the cases
    }

    // Thousands of generated texts read exactly as the character-at-a-time rules read them.
    void matchesTheRules()
    {
        // The fixed seed makes a run repeatable with the same standard library, so the number in a
        // failure message leads back to the same text.
        std::mt19937 gen(20240611);
        for (int i = 0; i < 5000; ++i) {
            const QString text = randomText(gen);
            const Table expected = referenceParseCsv(text);
            const CsvTable table = parseCsv(text);
            // The failure dump shows the bytes as they lie in memory: on a little-endian machine
            // the letter a appears as 61 00. Raw hex also shows line ends and lone surrogates that
            // a printed string would hide or replace.
            if (table.toLists() != expected || throughViews(table) != expected)
                QFAIL(qPrintable(
                    u"differs on text #" + QString::number(i) + u" (UTF-16 code units): " +
                    QString::fromLatin1(
                        QByteArray::fromRawData(reinterpret_cast<const char *>(text.utf16()), text.size() * 2)
                            .toHex(' '))));
        }
    }

    void equality_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("equal");
        const auto add = [](const char *name, const char *a, const char *b, bool equal) {
            QTest::newRow(name) << QString::fromUtf8(a) << QString::fromUtf8(b) << equal;
        };
        add("same rows, other line ends and quoting", "a,b\r\n1,2", "\"a\",b\n1,\"2\"\n", true);
        add("both empty", "", "\n\r\n", true);
        // Joined together both sides are the characters abc; they differ just in where the field
        // ends, so comparing the characters alone would call them equal.
        add("same text, split elsewhere", "ab,c", "a,bc", false);
        // The same three fields in the same order, but rows of two and one against rows of one and
        // two.
        add("same fields, other rows", "a,b\nc", "a\nb,c", false);
        add("one text longer", "a,b", "a,bc", false);
        add("an extra empty field", "a,b", "a,b,", false);
    }
    void equality()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, equal);
        QCOMPARE(parseCsv(a) == parseCsv(b), equal);
        // The same verdict is asked of the plain lists, which ties the table's own comparison to
        // what the rows contain.
        QCOMPARE(parseCsv(a).toLists() == parseCsv(b).toLists(), equal);
    }

    void parseToMaps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Table>("expected");

        QTest::newRow("empty") << "" << Table{};
        QTest::newRow("header only") << "SKU,Name\r\n" << Table{};
        QTest::newRow("names trimmed and lower-cased, values trimmed") << " SKU ,Name\r\nA1, Cola \r\n"
                                                                       << Table{{"sku=A1", "name=Cola"}};
        // A missing field still gets an entry with an empty value, so a record has every header
        // name whatever the length of its row.
        QTest::newRow("short row") << "sku,name,price\nA1\n" << Table{{"sku=A1", "name=", "price="}};
        QTest::newRow("extra fields ignored") << "sku\nA1,extra" << Table{{"sku=A1"}};
        QTest::newRow("comma-only row dropped") << "sku,name\n,\nA1,x" << Table{{"sku=A1", "name=x"}};
        // The fields are trimmed before the row is judged empty, so blanks and tabs do not keep
        // it.
        QTest::newRow("white-space row dropped") << "sku,name\n  ,\t\n" << Table{};
        QTest::newRow("blank lines skipped") << "sku\n\nA1\n\nA2" << Table{{"sku=A1"}, {"sku=A2"}};
        QTest::newRow("quoted value trimmed")
            << "name,price\n\" Cola, 330ml \",5" << Table{{"name=Cola, 330ml", "price=5"}};
        // The third name lower-cases to a, the same as the first, so 3 replaces 1 while the entry
        // stays ahead of b.
        QTest::newRow("repeated column: later wins, first place kept")
            << "a,b,A\n1,2,3" << Table{{"a=3", "b=2"}};
        // Emptiness is judged after repeated columns are merged: in the first row the empty second
        // field replaces the 1, which leaves nothing, and the row goes.
        QTest::newRow("repeated column emptied drops the row") << "a,a\n1,\n2,x" << Table{{"a=x"}};
        QTest::newRow("multi-line value")
            << "note,n\n\"line 1\nline 2\",7" << Table{{"note=line 1\nline 2", "n=7"}};
    }
    void parseToMaps()
    {
        QFETCH(QString, text);
        QFETCH(Table, expected);
        QCOMPARE(flatten(parseCsvToMaps(text)), expected);
    }

    void recordLookup()
    {
        const QList<CsvRecord> records = parseCsvToMaps(QStringLiteral("Price,SKU\n5,A1"));
        QCOMPARE(records.size(), 1);
        const CsvRecord &r = records.first();
        QCOMPARE(r.keys(), QStringList({"price", "sku"}));
        QCOMPARE(r.value(u"sku"), QStringLiteral("A1"));
        // Names are lower-cased when the records are made, but a lookup compares its argument as
        // given, so callers have to ask in lower case.
        QVERIFY(!r.contains(u"SKU"));
        QCOMPARE(r.value(u"missing"), QString());
    }

    void build_data()
    {
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<Table>("rows");
        QTest::addColumn<QString>("expected");

        QTest::newRow("comma quoted, no final line end")
            << QStringList{"name", "price"} << Table{{"Cola, 330ml", "5"}} << "name,price\n\"Cola, 330ml\",5";
        QTest::newRow("no rows") << QStringList{"name", "price"} << Table{} << "name,price";
        QTest::newRow("nothing") << QStringList{} << Table{} << "";
        QTest::newRow("quotes doubled")
            << QStringList{"say \"hi\""} << Table{{"\""}} << "\"say \"\"hi\"\"\"\n\"\"\"\"";
        // A lone CR needs quotes too, since the reader takes it for a line end. The writer leaves
        // the line end inside the cell as it was.
        QTest::newRow("line ends quoted") << QStringList{"h"} << Table{{"a\nb"}, {"c\rd"}, {"e\r\nf"}}
                                          << "h\n\"a\nb\"\n\"c\rd\"\n\"e\r\nf\"";
        QTest::newRow("spaces not quoted")
            << QStringList{" a ", "b"} << Table{{" 1", "2 "}} << " a ,b\n 1,2 ";
        // Rows are written at their own length, neither padded nor cut to the number of headers.
        QTest::newRow("empty cells and ragged rows")
            << QStringList{"a", "b"} << Table{{"", ""}, {"x"}, {"1", "2", "3"}} << "a,b\n,\nx\n1,2,3";
    }
    void build()
    {
        QFETCH(QStringList, headers);
        QFETCH(Table, rows);
        QFETCH(QString, expected);
        QCOMPARE(buildCsv(headers, rows), expected);
    }

    // A written cell is never a formula to a spreadsheet; a plain number stays a number.
    void inertCells_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("written");
        // The apostrophe becomes part of the cell before quoting, so it stands inside the outer
        // quotes.
        QTest::newRow("formula") << "=HYPERLINK(\"http://x\")" << "\"'=HYPERLINK(\"\"http://x\"\")\"";
        // The blanks keep this from being a number, so the leading plus brings the apostrophe,
        // unlike the plain +5 further down.
        QTest::newRow("plus") << "+233 24 000 0000" << "'+233 24 000 0000";
        QTest::newRow("minus sum") << "-2+3" << "'-2+3";
        QTest::newRow("at") << "@SUM(A1:A2)" << "'@SUM(A1:A2)";
        QTest::newRow("tab") << "\t=1" << "'\t=1";
        QTest::newRow("negative amount") << "-12.50" << "-12.50";
        QTest::newRow("signed whole") << "+5" << "+5";
        QTest::newRow("minus alone") << "-" << "'-";
        QTest::newRow("two dots") << "-1.2.3" << "'-1.2.3";
        QTest::newRow("plain text") << "Fuel = 20" << "Fuel = 20";
    }
    void inertCells()
    {
        QFETCH(QString, cell);
        QFETCH(QString, written);
        QCOMPARE(buildCsv({QStringLiteral("h")}, {{cell}}), QStringLiteral("h\n") + written);
        // A CSV from elsewhere, written again, the same way.
        const QString from = QStringLiteral("h\r\n\"") + QString(cell).replace(u'"', QStringLiteral("\"\"")) +
                             QStringLiteral("\"\r\n");
        // The input quotes the cell and uses CR LF, yet the result is the same as from buildCsv:
        // quotes just where needed, LF between rows and none at the end.
        QCOMPARE(inertCsv(from), QStringLiteral("h\n") + written);
    }

    // What the writer writes, the reader reads back cell for cell.
    void roundTrip_data()
    {
        QTest::addColumn<Table>("table");
        QTest::newRow("plain") << Table{{"sku", "name"}, {"A1", "Cola"}};
        // The line ends in these cells are LF because the reader turns a quoted CR into LF. There
        // is also no row of one empty cell, which the reader would drop.
        QTest::newRow("awkward cells") << Table{
            {"a", "b", "c"}, {"x, y", "say \"hi\"", "two\nlines"}, {" pad ", "\"", ""}, {"\"\"", ",", "\n"}};
    }
    void roundTrip()
    {
        QFETCH(Table, table);
        // The writer takes headers apart from rows, so the first row is handed over as the headers
        // and read back as an ordinary row.
        QCOMPARE(parseCsv(buildCsv(table.first(), table.mid(1))).toLists(), table);
    }
};

// Nothing here needs a window, so the test runs on a core application without a display.
QTEST_GUILESS_MAIN(TestSharedCsv)
#include "tst_shared_csv.moc"
