// Segmented controls, stage toggles and tab pages: one choice at a time
// without a check mark, keys that move and keys that choose, segments that
// come and go, pages kept or made anew; and the stat card's tone.
#include "shared/ui/segmented_control.h"
#include "shared/ui/stat_card.h"
#include "shared/ui/style_sheet.h"
#include "shared/ui/tab_pages.h"
#include "shared/ui/theme.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace tandivo;
using namespace tandivo::ui;

// Puts the segment-based controls in windows and works them with mouse and keys, checking what
// they choose, what they emit and which pages they build. The rule running through the tests is
// that a value set from code changes the control silently, while a user's choice is signalled;
// moving the focus is not a choice. StageToggle and TabPages are reached through their segments in
// the same way. The last test checks a stat card's colours. These declarations let the optional
// tone and the colour role travel as columns of its table.
Q_DECLARE_METATYPE(std::optional<tandivo::ui::Tone>)
Q_DECLARE_METATYPE(tandivo::ui::ColorRole)

namespace {

// A shown window holding a control of three segments. The window must stay declared before the
// control, whose initialiser takes its address; as the parent, it also deletes the control.
struct Three
{
    QWidget window;
    SegmentedControl *control = new SegmentedControl(QStringLiteral("fires"), &window);

    // Waits for the window to become active before a test goes on, because hasFocus() is true only
    // in an active window and the key tests depend on it.
    Three()
    {
        // A layout given a parent widget installs itself there, which is why window.layout() is
        // usable on the next line.
        new QVBoxLayout(&window);
        window.layout()->addWidget(control);
        control->addSegment(QStringLiteral("cash"), QStringLiteral("On cash"));
        control->addSegment(QStringLiteral("every_sale"), QStringLiteral("Every sale"), Glyph::receipt);
        control->addSegment(QStringLiteral("manual"), QStringLiteral("Only manually"));
        window.resize(600, 100);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
    }
    QPushButton *at(const char *value) const { return control->segment(QString::fromLatin1(value)); }
};

} // namespace

class TestUiSegments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Applied once before the tests, so the sizes and colours they measure are those of the styled
    // controls.
    void initTestCase() { qApp->setStyleSheet(applicationStyleSheet()); }

    // A new control has no value at all until one is set or clicked.
    void oneChoiceAtATimeAndSettingEmitsNothing()
    {
        Three t;
        QSignalSpy chosen(t.control, &SegmentedControl::chosen);
        QCOMPARE(t.control->value(), QString());
        t.control->setValue(QStringLiteral("manual"));
        QCOMPARE(t.control->value(), QStringLiteral("manual"));
        QCOMPARE(chosen.count(), 0);
        QTest::mouseClick(t.at("cash"), Qt::LeftButton);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toString(), QStringLiteral("cash"));
        // The click must also release "manual", which was set from code: both ways of choosing
        // share the one exclusive state.
        QVERIFY(t.at("cash")->isChecked() && !t.at("manual")->isChecked());
        // A value no segment has chooses none, and is not kept.
        t.control->setValue(QStringLiteral("odd"));
        QCOMPARE(t.control->value(), QString());
        QCOMPARE(t.at("cash")->objectName(), QStringLiteral("fires_cash"));
        // Values come back in the order the segments were added.
        QCOMPARE(t.control->values(), (QStringList{"cash", "every_sale", "manual"}));
    }

    void arrowsMoveAndEnterOrSpaceChooses_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("space") << int(Qt::Key_Space);
    }

    // Focus and value move apart here. Four arrow presses take the focus from cash to every_sale,
    // to manual, against the end, and back to every_sale, while the value stays cash; only the
    // last key makes every_sale the value.
    void arrowsMoveAndEnterOrSpaceChooses()
    {
        QFETCH(int, key);
        Three t;
        t.control->setValue(QStringLiteral("cash"));
        QSignalSpy chosen(t.control, &SegmentedControl::chosen);
        t.at("cash")->setFocus();
        QTest::keyClick(t.at("cash"), Qt::Key_Right);
        QVERIFY(t.at("every_sale")->hasFocus());
        QCOMPARE(t.control->value(), QStringLiteral("cash")); // moving chooses nothing
        QTest::keyClick(t.at("every_sale"), Qt::Key_Right);
        QTest::keyClick(t.at("manual"), Qt::Key_Right); // stays at the end
        QVERIFY(t.at("manual")->hasFocus());
        QTest::keyClick(t.at("manual"), Qt::Key_Left);
        QCOMPARE(chosen.count(), 0);
        // The key goes to the focused segment, which is not the chosen one, so a signal shows that
        // the key chooses what has the focus.
        QTest::keyClick(t.at("every_sale"), Qt::Key(key));
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(t.control->value(), QStringLiteral("every_sale"));
    }

    // The "segment" property gives a button's place among the shown segments, not among all added,
    // so it has to be worked out again whenever one is hidden.
    void hiddenSegmentsAreSkippedAndTheEndsFollow()
    {
        Three t;
        QCOMPARE(t.at("cash")->property("segment").toString(), QStringLiteral("first"));
        QCOMPARE(t.at("manual")->property("segment").toString(), QStringLiteral("last"));
        t.control->setSegmentShown(QStringLiteral("manual"), false);
        QCOMPARE(t.at("every_sale")->property("segment").toString(), QStringLiteral("last"));
        t.at("cash")->setFocus();
        QTest::keyClick(t.at("cash"), Qt::Key_Right);
        // With manual hidden, every_sale is the end, so this press has nowhere to go and the focus
        // stays.
        QTest::keyClick(t.at("every_sale"), Qt::Key_Right);
        QVERIFY(t.at("every_sale")->hasFocus());
        // Leaves one segment shown, which is both ends at once and has a name of its own.
        t.control->setSegmentShown(QStringLiteral("every_sale"), false);
        QCOMPARE(t.at("cash")->property("segment").toString(), QStringLiteral("only"));
    }

    void aNarrowControlScrollsInsteadOfSqueezing()
    {
        Three t;
        // Taken before the window shrinks: the width at which all the segments fit.
        const int natural = t.control->sizeHint().width();
        t.window.resize(natural / 2, 120);
        // The layout follows the resize through the event loop, so the narrower width is waited
        // for. The buttons must then still have their full hinted widths.
        QTRY_VERIFY(t.control->width() < natural);
        for (QPushButton *b : t.control->findChildren<QPushButton *>())
            QCOMPARE(b->width(), b->sizeHint().width());
        // The last segment is brought into view when it takes the focus.
        t.at("manual")->setFocus();
        // visibleRegion() leaves out what a parent clips, so a width above zero means that at
        // least part of the button has been scrolled into view.
        QTRY_VERIFY(t.at("manual")->visibleRegion().boundingRect().width() > 0);
    }

    // Steps are numbered from 0, and each number written as text is its segment's value. Unlike a
    // bare segmented control, the toggle starts with a choice made, the first step.
    void aStageToggleChoosesSteps()
    {
        StageToggle stage(QStringLiteral("goodsIn"),
                          {QStringLiteral("Receive goods"), QStringLiteral("Received")});
        QSignalSpy chosen(&stage, &StageToggle::stageChosen);
        QCOMPARE(stage.stage(), 0);
        stage.setStage(1);
        QCOMPARE(stage.stage(), 1);
        QCOMPARE(chosen.count(), 0);
        stage.show();
        // The toggle stands at step 1, so clicking step 0 is a real change and is signalled.
        QTest::mouseClick(stage.segment(QStringLiteral("0")), Qt::LeftButton);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), 0);
        QCOMPARE(stage.segment(QStringLiteral("1"))->text(), QStringLiteral("Received"));
    }

    // Each tab is given a function that builds its page, and the counters record how often each
    // runs. A kept page is built on its first showing and then reused; a remade one is built at
    // each arrival and deleted on leaving.
    void keptPagesKeepWhatWasTypedAndRemadeOnesStartAgain()
    {
        QWidget window;
        auto *tabs = new TabPages(QStringLiteral("settingsTabs"), &window);
        int businessMade = 0;
        int usersMade = 0;
        tabs->addTab(QStringLiteral("business"), QStringLiteral("Business"), [&] {
            ++businessMade;
            auto *edit = new QLineEdit;
            edit->setObjectName(QStringLiteral("shopName"));
            return edit;
        });
        tabs->addTab(
            QStringLiteral("users"), QStringLiteral("Users"),
            [&] {
                ++usersMade;
                return new QLabel(QStringLiteral("users"));
            },
            TabLife::remade, Glyph::people);
        QCOMPARE(tabs->page(), nullptr);
        QCOMPARE(businessMade + usersMade, 0); // nothing made before it is shown
        // Attached before the first setCurrent(), because for tab pages a change made from code is
        // counted too.
        QSignalSpy changed(tabs, &TabPages::currentChanged);
        tabs->setCurrent(QStringLiteral("business"));
        window.show();
        qobject_cast<QLineEdit *>(tabs->page())->setText(QStringLiteral("Ama's"));

        QTest::mouseClick(tabs->strip()->segment(QStringLiteral("users")), Qt::LeftButton);
        QCOMPARE(tabs->current(), QStringLiteral("users"));
        // A QPointer turns null when its widget is deleted, so it can show that the page is gone
        // without touching freed memory.
        QPointer<QWidget> firstUsers = tabs->page();
        QTest::mouseClick(tabs->strip()->segment(QStringLiteral("business")), Qt::LeftButton);
        QVERIFY(!firstUsers); // a remade page goes when its tab is left
        QCOMPARE(qobject_cast<QLineEdit *>(tabs->page())->text(), QStringLiteral("Ama's"));
        QTest::mouseClick(tabs->strip()->segment(QStringLiteral("users")), Qt::LeftButton);
        // Choosing the shown tab again changes nothing.
        QTest::mouseClick(tabs->strip()->segment(QStringLiteral("users")), Qt::LeftButton);
        QCOMPARE(businessMade, 1);
        QCOMPARE(usersMade, 2);
        // The four changes are business, users, business, users. The repeated click on users adds
        // neither a change nor a third page.
        QCOMPARE(changed.count(), 4);
        QCOMPARE(tabs->strip()->objectName(), QStringLiteral("settingsTabsStrip"));
    }

    // Hiding the tab in use must not leave its page current: the choice passes to "a", and the
    // strip's checked segment moves with it.
    void hidingTheCurrentTabShowsTheFirstShownOne()
    {
        TabPages tabs(QStringLiteral("tabs"));
        tabs.addTab(QStringLiteral("a"), QStringLiteral("A"), [] { return new QLabel(QStringLiteral("a")); });
        tabs.addTab(QStringLiteral("hotel"), QStringLiteral("Hotel"),
                    [] { return new QLabel(QStringLiteral("h")); });
        tabs.setCurrent(QStringLiteral("hotel"));
        tabs.setTabShown(QStringLiteral("hotel"), false);
        QCOMPARE(tabs.current(), QStringLiteral("a"));
        // isHidden() asks about the segment itself. The tabs are never shown in this test, so
        // isVisible() would be false for both segments and prove nothing.
        QVERIFY(tabs.strip()->segment(QStringLiteral("hotel"))->isHidden());
        QVERIFY(tabs.strip()->segment(QStringLiteral("a"))->isChecked());
    }

    // An empty optional means no tone, and the figure then takes the ordinary text colour.
    void aStatCardsToneColoursItsFigure_data()
    {
        QTest::addColumn<std::optional<Tone>>("tone");
        QTest::addColumn<ColorRole>("colour");
        QTest::newRow("plain") << std::optional<Tone>() << ColorRole::onSurface;
        QTest::newRow("loss") << std::optional<Tone>(Tone::error) << ColorRole::error;
        QTest::newRow("gain") << std::optional<Tone>(Tone::success) << ColorRole::success;
    }

    void aStatCardsToneColoursItsFigure()
    {
        QFETCH(std::optional<Tone>, tone);
        QFETCH(ColorRole, colour);
        QWidget window;
        auto *card = new StatCard(QStringLiteral("stockValue"), QStringLiteral("Stock value (cost)"), &window,
                                  Glyph::inventory);
        card->setFigure(QStringLiteral("GHS 1,234.50"));
        window.show();
        // Set after the card is shown and its figure filled in, so the colour must change on a
        // live card while the text stays as it was.
        card->setTone(tone);
        auto *figure = window.findChild<QLabel *>(QStringLiteral("stockValueFigure"));
        QCOMPARE(figure->text(), QStringLiteral("GHS 1,234.50"));
        QCOMPARE(figure->palette().color(QPalette::WindowText), color(colour));
        QCOMPARE(figure->font().pixelSize(), textStyle(TextRole::figure).pixelSize);
        // The caption stays muted whatever the tone: only the figure is coloured.
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("stockValueLabel"))
                     ->palette()
                     .color(QPalette::WindowText),
                 color(ColorRole::mutedText));
    }
};

QTEST_MAIN(TestUiSegments)
#include "tst_ui_segments.moc"
