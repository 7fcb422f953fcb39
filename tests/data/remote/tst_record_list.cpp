// The one reader of list answers: each shape of answer under both policies
// for a row that does not read.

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

        QTest::newRow("all good, fail") << R"([{"id":"a"},{"id":"b"}])" << BadRow::fail << "a,b";
        QTest::newRow("all good, skip") << R"([{"id":"a"},{"id":"b"}])" << BadRow::skip << "a,b";
        QTest::newRow("a bad record fails the list")
            << R"([{"id":"a"},{"id":5},{"id":"c"}])" << BadRow::fail << "throws";
        QTest::newRow("a bad record is left out")
            << R"([{"id":"a"},{"id":5},{"id":"c"}])" << BadRow::skip << "a,c";
        QTest::newRow("a row that is no object fails") << R"([{"id":"a"},7])" << BadRow::fail << "throws";
        QTest::newRow("a row that is no object is left out") << R"([{"id":"a"},7])" << BadRow::skip << "a";
        QTest::newRow("not a list fails") << R"({"id":"a"})" << BadRow::fail << "throws";
        QTest::newRow("not a list is nothing") << R"({"id":"a"})" << BadRow::skip << "";
        QTest::newRow("no answer, fail") << "" << BadRow::fail << "";
        QTest::newRow("no answer, skip") << "" << BadRow::skip << "";
    }
    void readsByPolicy()
    {
        QFETCH(QString, answer);
        QFETCH(BadRow, badRow);
        QFETCH(QString, read);
        std::optional<json::bj::value> value;
        if (!answer.isEmpty())
            value = json::parse(answer.toUtf8());
        QString got;
        try {
            got = ids(recordList<Named>(value, "names", badRow));
        } catch (const json::FormatError &) {
            got = QStringLiteral("throws");
        }
        QCOMPARE(got, read);
    }
};

QTEST_GUILESS_MAIN(TestRecordList)
#include "tst_record_list.moc"
