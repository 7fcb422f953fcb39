// The screen rig: a page made with the scope, its controls found by name, and
// the page closed while its request hangs without anything shown afterwards.

#include "screen_rig.h"

#include "core/async.h"
#include "data/remote/api_client.h"
#include "shared/snack_bar.h"
#include "shared/ui/guarded.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace tandivo;
using namespace tandivo::test;

namespace {

// A page that reads one path when its button is pressed and shows the answer.
class ProbeScreen : public QWidget
{
public:
    explicit ProbeScreen(AppScope &scope) : m_scope(scope)
    {
        auto *layout = new QVBoxLayout(this);
        auto *go = new QPushButton(QStringLiteral("Go"), this);
        go->setObjectName(QStringLiteral("go"));
        m_answer = new QLabel(this);
        m_answer->setObjectName(QStringLiteral("answer"));
        layout->addWidget(go);
        layout->addWidget(m_answer);
        connect(go, &QPushButton::clicked, this, [this] { startDetached(read()); });
    }
    static inline int shownAnswers = 0;

private:
    QCoro::Task<> read()
    {
        auto task = m_scope.api().getText(QStringLiteral("/probe"));
        std::optional<QString> text = co_await ui::guarded(this, std::move(task));
        if (!text)
            co_return;
        ++shownAnswers;
        m_answer->setText(*text);
    }

    AppScope &m_scope;
    QLabel *m_answer = nullptr;
};

} // namespace

class TestScreenRig : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void findsControlsAndShowsAnswers()
    {
        ScreenRig rig;
        rig.server.reply("GET", "/probe", Reply::text("pong", "text/plain"));
        rig.open<ProbeScreen>();
        QVERIFY(!rig.maybeChild<QLabel>("nothing"));
        QTest::mouseClick(rig.child<QPushButton>("go"), Qt::LeftButton);
        QTRY_COMPARE(rig.child<QLabel>("answer")->text(), QStringLiteral("pong"));
    }

    void screenClosedWhileItsRequestHangs()
    {
        ScreenRig rig;
        rig.server.reply("GET", "/probe", Reply::hang());
        ProbeScreen::shownAnswers = 0;
        rig.open<ProbeScreen>();
        QTest::mouseClick(rig.child<QPushButton>("go"), Qt::LeftButton);
        QTRY_COMPARE(rig.server.requests().size(), 1);
        rig.closeTop();
        QCOMPARE(rig.navigator.depth(), 0);
        // The request fails only after the page went; nothing is shown anywhere.
        rig.server.releaseHung();
        QTRY_COMPARE_WITH_TIMEOUT(rig.client.unfinished(), 0, 30000);
        QCoreApplication::processEvents();
        QCOMPARE(ProbeScreen::shownAnswers, 0);
        QVERIFY(!SnackBar::current(&rig.navigator));
    }
};

QTEST_MAIN(TestScreenRig)
#include "tst_screen_rig.moc"
