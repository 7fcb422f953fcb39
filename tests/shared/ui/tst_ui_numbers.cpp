// Money and quantities typed and shown the same on every machine, rounded
// as the records round them.
#include "shared/ui/money_field.h"
#include "shared/ui/number_delegates.h"
#include "shared/ui/number_text.h"
#include "shared/ui/quantity_field.h"

#include <QLocale>
#include <QTest>

using namespace tandivo;
using namespace tandivo::ui;

// Checks how typed number text is read, how the money and quantity fields round and rewrite it,
// and how the table delegates write it. initTestCase runs first and sets a German default locale,
// so code that asked the default locale for its separators would fail in the functions after it.
// The functions ending in _data fill a table, and Qt Test runs the function of the same name
// without the ending once per row.
class TestUiNumbers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A machine whose locale writes "1.234,50" must not change what is read or shown.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // A comma is accepted only before a group of three digits: "12,345,678" reads, while "12,5"
    // and "1,23,456" do not. The 0.0 in the rows that must not read is a filler that is not
    // compared.
    void readNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "1234.5" << true << 1234.5;
        QTest::newRow("grouped") << "1,234.50" << true << 1234.5;
        QTest::newRow("grouped millions") << "12,345,678" << true << 12345678.0;
        QTest::newRow("blanks around") << "  7 " << true << 7.0;
        QTest::newRow("leading point") << ".5" << true << 0.5;
        QTest::newRow("trailing point") << "5." << true << 5.0;
        QTest::newRow("negative") << "-3.25" << true << -3.25;
        QTest::newRow("comma as decimal point") << "12,5" << false << 0.0;
        QTest::newRow("the German way") << "1.234,50" << false << 0.0;
        QTest::newRow("group of two") << "1,23,456" << false << 0.0;
        QTest::newRow("leading comma") << ",123" << false << 0.0;
        QTest::newRow("exponent") << "1e3" << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        QTest::newRow("sign only") << "-" << false << 0.0;
        QTest::newRow("point only") << "." << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("letters") << "12 kg" << false << 0.0;
        QTest::newRow("blank inside") << "1 234" << false << 0.0;
    }

    void readNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        QFETCH(double, value);
        // The ui:: is needed: inside this class the plain name finds the test slot, which takes no
        // argument.
        const std::optional<double> x = ui::readNumber(text);
        QCOMPARE(x.has_value(), reads);
        // An empty optional must not be dereferenced, so the value is compared only where the text
        // reads.
        if (reads)
            QCOMPARE(*x, value);
    }

    // 0.125 and 0.0625 are exact in binary, so these rows are true ties. Rounding half to even
    // would give 0.12 and 0.062 instead of 0.13 and 0.063.
    void fieldsRoundAndShowTheHouseWay_data()
    {
        QTest::addColumn<bool>("money");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("money, grouped back") << true << "1234.5" << 1234.5 << "1,234.50";
        QTest::newRow("money, half a cent up") << true << "0.125" << 0.13 << "0.13";
        QTest::newRow("money, half a cent away from zero") << true << "-0.125" << -0.13 << "-0.13";
        QTest::newRow("money, millions") << true << "1,000,000" << 1000000.0 << "1,000,000.00";
        QTest::newRow("quantity, whole") << false << "3.000" << 3.0 << "3";
        QTest::newRow("quantity, three decimals") << false << "0.0625" << 0.063 << "0.063";
        QTest::newRow("quantity, grouped typed") << false << "1,250.5" << 1250.5 << "1250.5";
    }

    void fieldsRoundAndShowTheHouseWay()
    {
        QFETCH(bool, money);
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(QString, shown);
        MoneyField moneyField;
        QuantityField quantityField;
        // The cast gives both arms of the condition one type, so a single body serves both kinds
        // of field.
        NumberField *field = money ? static_cast<NumberField *>(&moneyField) : &quantityField;
        field->setAllowNegative(true);
        field->setText(typed);
        // The value must be rounded before editing ends: "0.125" already counts as 0.13 here.
        QCOMPARE(field->value(), std::optional<double>(value));
        // Emitted by hand in place of Enter or a lost focus, as the field rewrites its text on
        // this signal.
        Q_EMIT field->editingFinished();
        QCOMPARE(field->text(), shown);
        field->setValue(value);
        QCOMPARE(field->text(), shown);
    }

    // "12,34" has a group of two, so it has no value. The text stays for the user to correct, with
    // a problem reported, until setValue with no value clears both.
    void anUnreadableNumberIsKeptAsTyped()
    {
        MoneyField field;
        field.setText(QStringLiteral("12,34"));
        Q_EMIT field.editingFinished();
        QCOMPARE(field.text(), QStringLiteral("12,34"));
        QCOMPARE(field.value(), std::nullopt);
        QVERIFY(field.problem());
        field.setValue(std::nullopt);
        QCOMPARE(field.text(), QString());
        QCOMPARE(field.problem(), std::nullopt);
    }

    void delegatesWriteNumbersTheHouseWay()
    {
        // Passed in on purpose: displayText is handed the German locale and must still write a
        // point for decimals and commas for groups.
        const QLocale german(QLocale::German, QLocale::Germany);
        MoneyDelegate money;
        QCOMPARE(money.displayText(1234.5, german), QStringLiteral("1,234.50"));
        // Rounding gives a negative zero, which must lose its sign rather than show as "-0.00".
        QCOMPARE(money.displayText(-0.004, german), QStringLiteral("0.00"));
        money.setCurrency(QStringLiteral("GHS"));
        QCOMPARE(money.displayText(1234.5, german), QStringLiteral("GHS 1,234.50"));
        QuantityDelegate quantity;
        QCOMPARE(quantity.displayText(2.5, german), QStringLiteral("2.5"));
        QCOMPARE(quantity.displayText(3.0, german), QStringLiteral("3"));
        QCOMPARE(quantity.displayText(0.0625, german), QStringLiteral("0.063"));
    }
};

QTEST_MAIN(TestUiNumbers)
#include "tst_ui_numbers.moc"
