/*
 * Pins how JSON members are read into typed values and how values are written back as text. The
 * readers differ in how they treat a wrong type: number readers give the fallback or null, text
 * readers and flagOr throw FormatError, and the other two flag readers settle on a fixed answer.
 * Parser and writer are checked against each other by round trips, and the indexed view of an
 * object against lookups in the object itself.
 */
#include "core/json_convert.h"
#include "core/json_writer.h"

#include <QTest>

using namespace tandivo::json;

namespace {
// Turns a literal into an object for the readers. It returns by value, so the object outlives the
// parsed value it came from; the text must have an object at its root.
bj::object obj(const char *text)
{
    return parse(std::string_view(text)).as_object();
}
} // namespace

class TestCoreJson : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void numberOr_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<double>("expected");
        QTest::newRow("number") << R"({"v":12.5})" << 12.5;
        QTest::newRow("integer") << R"({"v":7})" << 7.0;
        QTest::newRow("numeric text") << R"({"v":"12.50"})" << 12.5;
        QTest::newRow("text with spaces") << R"({"v":"  3.25 "})" << 3.25;
        QTest::newRow("exponent text") << R"({"v":"1e2"})" << 100.0;
        // The test passes -1.0 as the fallback, so a row expecting -1.0 says that the member was
        // not taken as a number.
        QTest::newRow("n/a") << R"({"v":"n/a"})" << -1.0;
        QTest::newRow("null") << R"({"v":null})" << -1.0;
        QTest::newRow("missing") << R"({})" << -1.0;
        // A boolean is not read as 0 or 1.
        QTest::newRow("boolean") << R"({"v":true})" << -1.0;
        QTest::newRow("object") << R"({"v":{}})" << -1.0;
        // Text number parsers often accept "NaN" and "inf"; here both give the fallback, so
        // neither can get into later sums.
        QTest::newRow("nan text") << R"({"v":"NaN"})" << -1.0;
        QTest::newRow("empty text") << R"({"v":""})" << -1.0;
        // The bound itself is still accepted. Anything beyond it gives the fallback and is not
        // clamped to the bound.
        QTest::newRow("largest number") << R"({"v":-1e15})" << -1e15;
        QTest::newRow("beyond the largest") << R"({"v":1e308})" << -1.0;
        QTest::newRow("beyond the largest, text") << R"({"v":"-1e308"})" << -1.0;
        // This is 2^64 - 1, too large for a signed 64-bit integer, so the parser holds it as
        // unsigned. The bound has to cover that kind as well as doubles and text.
        QTest::newRow("beyond the largest, integer") << R"({"v":18446744073709551615})" << -1.0;
        QTest::newRow("infinity text") << R"({"v":"inf"})" << -1.0;
    }
    void numberOr()
    {
        QFETCH(QString, json);
        QFETCH(double, expected);
        // Qualified because the slot of the same name hides the function inside the class.
        QCOMPARE(tandivo::json::numberOr(obj(json.toUtf8().constData()), "v", -1.0), expected);
    }

    void wholeOrNull_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("expected"); // -999 stands for null
        QTest::newRow("integer") << R"({"v":30})" << qint64(30);
        QTest::newRow("text") << R"({"v":"30"})" << qint64(30);
        QTest::newRow("fraction") << R"({"v":30.5})" << qint64(-999);
        // The way a number is written decides, not its value: 30.0 is parsed as a double and gives
        // null although it is whole. Text follows the same rule in the next row.
        QTest::newRow("written with point") << R"({"v":30.0})" << qint64(-999);
        QTest::newRow("text with point") << R"({"v":"12.0"})" << qint64(-999);
        QTest::newRow("negative text") << R"({"v":"-4"})" << qint64(-4);
        QTest::newRow("missing") << R"({})" << qint64(-999);
        QTest::newRow("boolean") << R"({"v":false})" << qint64(-999);
    }
    void wholeOrNull()
    {
        QFETCH(QString, json);
        QFETCH(qint64, expected);
        const auto v = tandivo::json::wholeOrNull(obj(json.toUtf8().constData()), "v");
        // No row expects a real -999, so it can stand for null in the table without being confused
        // with a result.
        QCOMPARE(v.value_or(-999), expected);
    }

    void textConversions()
    {
        const auto o = obj(R"({"s":"abc","n":5,"z":null,"b":true})");
        QCOMPARE(text(o, "s"), QStringLiteral("abc"));
        // text insists on a string: a number, a null and a missing member all throw, and nothing
        // is converted.
        QVERIFY_THROWS_EXCEPTION(FormatError, text(o, "n"));
        QVERIFY_THROWS_EXCEPTION(FormatError, text(o, "z"));
        QVERIFY_THROWS_EXCEPTION(FormatError, text(o, "missing"));
        QCOMPARE(textOrNull(o, "z"), std::nullopt);
        QCOMPARE(textOrNull(o, "missing"), std::nullopt);
        // Null and missing are the accepted ways to have no text. A number is a wrong shape and
        // throws even from the lenient readers, as the boolean does for textOr below.
        QVERIFY_THROWS_EXCEPTION(FormatError, textOrNull(o, "n"));
        QCOMPARE(textOr(o, "missing", QStringLiteral("D")), QStringLiteral("D"));
        QVERIFY_THROWS_EXCEPTION(FormatError, textOr(o, "b", QStringLiteral("D")));
    }

    void flags()
    {
        // The string "true" in s tells the three flag readers apart: flagOr throws,
        // flagUnlessFalse gives true because it is not the literal false, and flagIfTrue gives
        // false because it is not the literal true.
        const auto o = obj(R"({"t":true,"f":false,"z":null,"s":"true"})");
        QCOMPARE(flagOr(o, "t", false), true);
        QCOMPARE(flagOr(o, "z", true), true);
        QCOMPARE(flagOr(o, "missing", false), false);
        QVERIFY_THROWS_EXCEPTION(FormatError, flagOr(o, "s", false));
        QCOMPARE(flagUnlessFalse(o, "f"), false);
        QCOMPARE(flagUnlessFalse(o, "z"), true);
        QCOMPARE(flagUnlessFalse(o, "s"), true);
        QCOMPARE(flagUnlessFalse(o, "missing"), true);
        QCOMPARE(flagIfTrue(o, "t"), true);
        QCOMPARE(flagIfTrue(o, "f"), false);
        QCOMPARE(flagIfTrue(o, "z"), false);
        QCOMPARE(flagIfTrue(o, "s"), false);
        QCOMPARE(flagIfTrue(o, "missing"), false);
    }

    void textFormOfValues()
    {
        // Numbers and strings end in the same plain text without quotes, so a code sent either way
        // compares equal.
        QCOMPARE(textForm(bj::value(6003)), QStringLiteral("6003"));
        QCOMPARE(textForm(bj::value("6001")), QStringLiteral("6001"));
        QCOMPARE(textForm(bj::value(1.5)), QStringLiteral("1.5"));
        const auto o = obj(R"({"n":42,"s":"M","z":null})");
        QCOMPARE(textFormOrNull(o, "n"), std::optional(QStringLiteral("42")));
        QCOMPARE(textFormOrNull(o, "s"), std::optional(QStringLiteral("M")));
        QCOMPARE(textFormOrNull(o, "z"), std::nullopt);
        QCOMPARE(textFormOrNull(o, "missing"), std::nullopt);
    }

    void writerPlainDecimal_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("half") << 12.5 << "12.5";
        // A whole double keeps its ".0", so that it is read back as a double; a bare 2 would come
        // back as an integer.
        QTest::newRow("whole") << 2.0 << "2.0";
        QTest::newRow("small") << 1e-7 << "0.0000001";
        // No exponent is used at either end of the range: 1e21 is written as 1 with 21 zeros.
        QTest::newRow("large") << 1e21 << "1000000000000000000000.0";
        QTest::newRow("negative") << -0.25 << "-0.25";
        // The fewest digits that still give the same double, 16 here, while the sum 0.1 + 0.2
        // below needs 17.
        QTest::newRow("third") << 1.0 / 3.0 << "0.3333333333333333";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("cents") << 0.1 + 0.2 << "0.30000000000000004";
    }
    void writerPlainDecimal()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(formatDouble(value)), expected);
    }

    void writerKeepsOrderAndEscapes()
    {
        bj::object o;
        // The keys are put in out of alphabetical order, so a writer that sorted them would fail.
        o["z"] = 1;
        o["a"] = "q\"uote\\\n\x01 é";
        o["m"] = bj::array{1.0, nullptr, true};
        QCOMPARE(QString::fromStdString(writeJson(o)),
                 QString::fromUtf8("{\"z\":1,\"a\":\"q\\\"uote\\\\\\n\\u0001 é\",\"m\":[1.0,null,true]}"));
        // What is written reads back the same.
        QCOMPARE(parse(writeJson(o)), bj::value(o));
    }

    void parseErrorsHideParserDetails()
    {
        try {
            parse(std::string_view("{\"a\": tru"));
            // Reached if the cut-off text was accepted. The message checked below must not name a
            // header of the parser library.
            QFAIL("no error");
        } catch (const FormatError &e) {
            QVERIFY(!e.message().contains(QLatin1String(".hpp")));
        }
    }

    void parseDepth_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("objects"); // nested objects, else arrays
        QTest::addColumn<bool>("accepted");
        // Boost.JSON stops at a depth of 32 unless told otherwise, so 33 shows that the parser's
        // own default is not in force.
        QTest::newRow("33 arrays") << 33 << false << true;
        QTest::newRow("100 objects") << 100 << true << true;
        // The cast makes the value match the int column, as Qt Test checks the type of each cell.
        QTest::newRow("at the bound") << int(maxDepth) << false << true;
        QTest::newRow("beyond the bound") << int(maxDepth) + 1 << true << false;
    }
    void parseDepth()
    {
        QFETCH(int, depth);
        QFETCH(bool, objects);
        QFETCH(bool, accepted);
        std::string text;
        // Builds the nesting around a single 1: a depth of 2 with objects gives {"a":{"a":1}}.
        for (int i = 0; i < depth; ++i)
            text += objects ? "{\"a\":" : "[";
        text += "1";
        for (int i = 0; i < depth; ++i)
            text += objects ? "}" : "]";
        if (!accepted) {
            QVERIFY_THROWS_EXCEPTION(FormatError, parse(std::string_view(text)));
            return;
        }
        const bj::value v = parse(std::string_view(text));
        // The built text has no spaces, so the writer must return it character for character, also
        // at the deepest level allowed. The line after it takes the QString overload to the same
        // value.
        QCOMPARE(writeJson(v), text);
        QCOMPARE(parse(QString::fromStdString(text)), v);
    }

    // The indexed view finds what the object finds, in small, colliding and oversized objects.
    void membersView_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("product sized") << 45;
        QTest::newRow("beyond the index") << 150;
    }
    void membersView()
    {
        QFETCH(int, size);
        bj::object o;
        // Mixes prefixes and lengths: 0 gives "k0", 1 gives "key1x", 2 gives "key2xx" and 7 gives
        // "k7x". The lookups at the end rely on these names.
        for (int i = 0; i < size; ++i)
            o[(i % 7 == 0 ? "k" : "key") + std::to_string(i) + std::string(size_t(i % 3), 'x')] = i;
        if (size > 0)
            o[""] = "empty key";
        o["nothing"] = nullptr;
        const Members m(o);
        for (const bj::key_value_pair &kv : o) {
            const std::string_view key(kv.key().data(), kv.key().size());
            // Both sides are pointers, so the view has to find the very element in the object, not
            // an equal copy. The object must therefore stay alive and unchanged while the view is
            // used.
            QCOMPARE(m.find(key), member(o, key));
        }
        // A member holding null is reported just like an absent one.
        QCOMPARE(m.find("nothing"), nullptr);
        QCOMPARE(m.find("absent"), nullptr);
        QCOMPARE(m.find("key1x"), size > 1 ? &o.at("key1x") : nullptr);
        // The readers take the view as well as the object. key2xx exists once size is above 2 and
        // holds the integer 2.
        QCOMPARE(tandivo::json::numberOr(m, "key2xx", -1.0), size > 2 ? 2.0 : -1.0);
    }

    void listOfFailsOnWrongShapes()
    {
        // listOf builds each element through the type's static fromJson, so this small type is all
        // it needs.
        struct R
        {
            QString id;
            static R fromJson(const bj::object &o) { return R{text(o, "id")}; }
        };
        QCOMPARE(listOf<R>(obj(R"({"l":[{"id":"a"},{"id":"b"}]})"), "l").size(), 2);
        // A missing list and a null one both count as empty.
        QCOMPARE(listOf<R>(obj(R"({})"), "l").size(), 0);
        QCOMPARE(listOf<R>(obj(R"({"l":null})"), "l").size(), 0);
        // Any other shape throws. One bad element fails the whole list and is not skipped, whether
        // it is no object at all or its own fromJson throws.
        QVERIFY_THROWS_EXCEPTION(FormatError, listOf<R>(obj(R"({"l":{}})"), "l"));
        QVERIFY_THROWS_EXCEPTION(FormatError, listOf<R>(obj(R"({"l":["a"]})"), "l"));
        QVERIFY_THROWS_EXCEPTION(FormatError, listOf<R>(obj(R"({"l":[{"id":1}]})"), "l"));
    }
};

QTEST_GUILESS_MAIN(TestCoreJson)
#include "tst_core_json.moc"
