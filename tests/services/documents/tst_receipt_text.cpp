// The 42-column text receipt, byte for byte against golden files.
#include "receipt_fixtures.h"
#include "services/documents/receipt_template.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>

using namespace tandivo;

namespace {

// A file that can't be opened yields a message with its path instead of empty bytes, so the
// comparison fails and says which file is missing. The read is without QIODevice::Text, so line
// endings reach the comparison untouched.
QByteArray golden(const QString &name)
{
    QFile f(QStringLiteral(RECEIPT_GOLDEN_DIR "/") + name + QStringLiteral(".txt"));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("(missing golden file ") + f.fileName().toUtf8() + ")";
    return f.readAll();
}

// Keeps what was printed beside the build when it differs, to diff by hand.
void keepActual(const QString &name, const QByteArray &text)
{
    const QString dir =
        qEnvironmentVariable("TANDIVO_BUILD_DIR", QDir::tempPath()) + "/receipt-golden-actual";
    QDir().mkpath(dir);
    QFile f(dir + "/" + name + ".txt");
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
}

// Each call starts from a fresh cashSale() and applies the named change, so tests can't affect one
// another. An unknown name aborts the run: qFatal doesn't return, hence no return value after it.
ReceiptTemplate variant(const QString &name)
{
    for (const auto &[n, change] : test::receiptVariants()) {
        if (n == name) {
            ReceiptTemplate r = test::cashSale();
            change(r);
            return r;
        }
    }
    qFatal("no receipt variant %s", qPrintable(name));
}

} // namespace

class TestReceiptText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matchesGoldenFile_data()
    {
        QTest::addColumn<QString>("name");
        for (const auto &v : test::receiptVariants())
            QTest::newRow(qPrintable(v.first)) << v.first;
    }
    void matchesGoldenFile()
    {
        QFETCH(QString, name);
        const QByteArray text = variant(name).render().toUtf8();
        const QByteArray expected = golden(name);
        // Saved before the comparison, because a failing QCOMPARE returns from the function at
        // once.
        if (text != expected)
            keepActual(name, text);
        QCOMPARE(text, expected);
    }

    void germanLocaleStillPrintsEnglishNumbers()
    {
        // A default-constructed QLocale is a copy of the current default. It is put back before
        // the checks, since a failing one returns early and would leave later tests in German.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString text = variant("cash_sale_with_change").render();
        QLocale::setDefault(before);
        // German formatting would give 1.234,50 here.
        QVERIFY(text.contains(QLatin1String("  1 x 1,234.50                GHS 1,234.50\n")));
        QCOMPARE(text.toUtf8(), golden("cash_sale_with_change"));
    }

    void everyLineEndsWithALineFeedAndFitsTheRoll()
    {
        const QString text = variant("taxes_sorted_exclusive").render();
        // The first line feed ends the text line, the other four feed blank lines.
        QVERIFY(text.endsWith(QLatin1String("Thank you!\n\n\n\n\n")));
        const QStringList lines = text.split(QLatin1Char('\n'));
        QCOMPARE(lines.last(), QString()); // the text ends with a line feed
        for (const QString &l : lines)
            QVERIFY2(l.size() <= 42, qPrintable(l));
    }

    void signatureLinesAreThirtySevenWide()
    {
        const QStringList lines = variant("delivery_note").render().split(QLatin1Char('\n'));
        // Both labels are padded to 11 characters, so 11 plus 26 underscores makes 37.
        for (const char *label : {"Signature: ", "Name:      "}) {
            const auto it = std::find_if(lines.begin(), lines.end(), [&](const QString &l) {
                return l.startsWith(QLatin1String(label));
            });
            QVERIFY(it != lines.end());
            QCOMPARE(it->size(), 37);
            QCOMPARE(it->mid(11), QString(26, QLatin1Char('_')));
        }
    }
};

QTEST_GUILESS_MAIN(TestReceiptText)
#include "tst_receipt_text.moc"
