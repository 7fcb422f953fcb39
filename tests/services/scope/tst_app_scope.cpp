// The scope's shared objects: made once on first use by the maker given,
// kept until the scope goes, and destroyed newest first.
#include "services/scope/app_scope.h"

#include <QStringList>
#include <QTest>

#include <stdexcept>

using namespace tandivo;

namespace {

// Writes when it is made and when it goes.
struct Logged
{
    // The body runs after the parameter name has been moved from, so the text has to come from
    // this->name.
    Logged(QStringList &log, QString name) : log(log), name(std::move(name)) { log << "made " + this->name; }
    ~Logged() { log << "gone " + name; }
    // Held by reference, so a test has to declare the list before the scope: the destructors still
    // write to it while the scope goes.
    QStringList &log;
    QString name;
};
struct Catalogue : Logged
{
    using Logged::Logged;
};
struct Cart : Logged
{
    Cart(QStringList &log, Catalogue &catalogue) : Logged(log, QStringLiteral("cart")), catalogue(catalogue)
    {}
    Catalogue &catalogue;
};
struct Plain
{
    int value = 7;
};

} // namespace

class TestAppScope : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void madeOnceOnFirstUseAndKept()
    {
        QStringList log;
        AppScope scope{{}, {}};
        int makes = 0;
        AppScope *seen = nullptr;
        // Giving a maker must not run it. The counter shows the runs, and seen shows that the
        // maker is handed the same scope it was given to.
        scope.provide<Catalogue>([&](AppScope &s) {
            ++makes;
            seen = &s;
            return std::make_unique<Catalogue>(log, QStringLiteral("catalogue"));
        });
        QVERIFY(!scope.has<Catalogue>());
        QCOMPARE(makes, 0);

        Catalogue &first = scope.shared<Catalogue>();
        QVERIFY(scope.has<Catalogue>());
        QCOMPARE(seen, &scope);
        QCOMPARE(&scope.shared<Catalogue>(), &first);
        QCOMPARE(makes, 1);
    }

    void aMakerMayAskForAnotherThatThenOutlivesIt()
    {
        QStringList log;
        {
            AppScope scope{{}, {}};
            // The cart's maker is given before the catalogue's. That works because
            // s.shared<Catalogue>() is looked up when the cart is first asked for.
            scope.provide<Cart>(
                [&](AppScope &s) { return std::make_unique<Cart>(log, s.shared<Catalogue>()); });
            scope.provide<Catalogue>(
                [&](AppScope &) { return std::make_unique<Catalogue>(log, QStringLiteral("catalogue")); });
            Cart &cart = scope.shared<Cart>();
            QCOMPARE(&cart.catalogue, &scope.shared<Catalogue>());
        }
        // The cart's maker needs the catalogue before it can construct the cart, so the catalogue
        // is finished first. Going newest first keeps the cart's reference valid until the cart
        // itself is gone.
        QCOMPARE(log, QStringList({"made catalogue", "made cart", "gone cart", "gone catalogue"}));
    }

    void theLastMakerGivenIsUsed()
    {
        QStringList log;
        AppScope scope{{}, {}};
        scope.provide<Catalogue>(
            [&](AppScope &) { return std::make_unique<Catalogue>(log, QStringLiteral("app")); });
        scope.provide<Catalogue>(
            [&](AppScope &) { return std::make_unique<Catalogue>(log, QStringLiteral("test")); });
        QCOMPARE(scope.shared<Catalogue>().name, QStringLiteral("test"));
    }

    void aTypeNobodyProvidedIsMadeEmpty()
    {
        AppScope scope{{}, {}};
        QVERIFY(!scope.has<Plain>());
        // Writes over the initial 7, so reading 9 back shows that the second call returns the same
        // object and not a new one.
        scope.shared<Plain>().value = 9;
        QCOMPARE(scope.shared<Plain>().value, 9);
    }

    void aMakerThatThrowsKeepsNothingAndMayBeTriedAgain()
    {
        QStringList log;
        AppScope scope{{}, {}};
        bool fail = true;
        scope.provide<Catalogue>([&](AppScope &) {
            if (fail)
                throw std::runtime_error("database closed");
            return std::make_unique<Catalogue>(log, QStringLiteral("catalogue"));
        });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, scope.shared<Catalogue>());
        // The throw left nothing stored, so the type still counts as not made and the next
        // shared() runs the same maker again.
        QVERIFY(!scope.has<Catalogue>());
        fail = false;
        QCOMPARE(scope.shared<Catalogue>().name, QStringLiteral("catalogue"));
    }
};

QTEST_GUILESS_MAIN(TestAppScope)
#include "tst_app_scope.moc"
