// The one reader of list answers: each shape of answer under both policies
// for a row that does not read, with a record's own reader and with a
// lenient one that takes any element (it must still see only objects).

#include "data/remote/record_list.h"

#include "core/json_convert.h"

#include <QTest>

using namespace tandivo;

namespace {

// A record that needs a text "id".
struct Named
{
    QString id;
    static Named fromJson(const json::bj::object &o)
    {
        const json::bj::value *id = o.if_contains("id");
        if (!id || !id->is_string())
            throw json::FormatError("no id");
        return Named{QString::fromUtf8(id->get_string().data(), qsizetype(id->get_string().size()))};
    }
};

// Reads any element, never fails: what an element that is no object would
// become shows as "?".
struct Lenient
{
    static Named fromJson(const json::bj::value &v)
    {
        const json::bj::object *o = v.if_object();
        const json::bj::value *id = o ? o->if_contains("id") : nullptr;
        return Named{!o ? QStringLiteral("?")
                     : id && id->is_string()
                         ? QString::fromUtf8(id->get_string().data(), qsizetype(id->get_string().size()))
                         : QStringLiteral("-")};
    }
};

QString ids(const QList<Named> &list)
{
    QStringList out;
    for (const Named &n : list)
        out << n.id;
    return out.join(u',');
}

} // namespace

Q_DECLARE_METATYPE(BadRow)

class TestRecordList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsByPolicy_data()
    {
        QTest::addColumn<QString>("answer"); // "" for no answer at all
        QTest::addColumn<BadRow>("badRow");
        QTest::addColumn<QString>("read"); // the ids read, or "throws"
        QTest::addColumn<bool>("lenient"); // read by Lenient, not Named's own

        QTest::newRow("all good, fail") << R"([{"id":"a"},{"id":"b"}])" << BadRow::fail << "a,b" << false;
        QTest::newRow("all good, skip") << R"([{"id":"a"},{"id":"b"}])" << BadRow::skip << "a,b" << false;
        QTest::newRow("a bad record fails the list")
            << R"([{"id":"a"},{"id":5},{"id":"c"}])" << BadRow::fail << "throws" << false;
        QTest::newRow("a bad record is left out")
            << R"([{"id":"a"},{"id":5},{"id":"c"}])" << BadRow::skip << "a,c" << false;
        QTest::newRow("a row that is no object fails")
            << R"([{"id":"a"},7])" << BadRow::fail << "throws" << false;
        QTest::newRow("a row that is no object is left out")
            << R"([{"id":"a"},7])" << BadRow::skip << "a" << false;
        QTest::newRow("not a list fails") << R"({"id":"a"})" << BadRow::fail << "throws" << false;
        QTest::newRow("not a list is nothing") << R"({"id":"a"})" << BadRow::skip << "" << false;
        QTest::newRow("no answer, fail") << "" << BadRow::fail << "" << false;
        QTest::newRow("no answer, skip") << "" << BadRow::skip << "" << false;
        QTest::newRow("a lenient reader is handed no row that is no object")
            << R"([{"id":"a"},7,{"id":5}])" << BadRow::skip << "a,-" << true;
        QTest::newRow("a lenient reader: a row that is no object fails")
            << R"([{"id":"a"},7])" << BadRow::fail << "throws" << true;
        QTest::newRow("a lenient reader, all read") << R"([{"id":"a"},{}])" << BadRow::fail << "a,-" << true;
    }
    void readsByPolicy()
    {
        QFETCH(QString, answer);
        QFETCH(BadRow, badRow);
        QFETCH(QString, read);
        QFETCH(bool, lenient);
        std::optional<json::bj::value> value;
        if (!answer.isEmpty())
            value = json::parse(answer.toUtf8());
        QString got;
        try {
            got = ids(lenient ? recordList<Named, Lenient>(value, "names", badRow)
                              : recordList<Named>(value, "names", badRow));
        } catch (const json::FormatError &) {
            got = QStringLiteral("throws");
        }
        QCOMPARE(got, read);
    }
};

QTEST_GUILESS_MAIN(TestRecordList)
#include "tst_record_list.moc"
