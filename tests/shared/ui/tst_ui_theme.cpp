// The theme: one style sheet from the roles, roles reaching the widgets,
// labels that stay plain text, the till's card look.
#include "core/format.h"
#include "shared/app_bar.h"
#include "shared/day_picker.h"
#include "shared/ui/app_theme.h"
#include "shared/ui/buttons.h"
#include "shared/ui/filter_chips.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"
#include "shared/ui/menu.h"
#include "shared/ui/popup_escape.h"
#include "shared/ui/roles.h"
#include "shared/ui/settings_rows.h"
#include "shared/ui/style_sheet.h"
#include "shared/ui/theme.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <optional>

using namespace tandivo;
using namespace tandivo::ui;

namespace {

// The contrast ratio of two colours (WCAG): 1 to 21.
double contrast(const QColor &a, const QColor &b)
{
    // Works on channels as fractions from 0 to 1, which is what redF() and its fellows give. The
    // three weights add up to 1, so black comes out at 0 and white at 1.
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) {
            // Undoes the screen's gamma: very dark values lie on a straight line, the others on a
            // power curve. A channel of 0.5 gives (0.555 / 1.055)^2.4, about 0.21, far less than
            // half the light.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour is put on top whichever way round the two are passed, so the result is
    // never below 1. The 0.05 keeps the divisor above zero: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// QTest carries the values of a data table in QVariants, so a type used in addColumn() and QFETCH
// has to be known to the meta-type system. The macro must stand outside every namespace, hence the
// full names.
Q_DECLARE_METATYPE(tandivo::ui::TextRole)
Q_DECLARE_METATYPE(tandivo::ui::ColorRole)
Q_DECLARE_METATYPE(tandivo::ui::ButtonRole)
Q_DECLARE_METATYPE(std::optional<tandivo::ui::Tone>)

class TestUiTheme : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QTest runs this before the first test, and the sheet then applies to every widget built
    // later. Tests run in the order they are declared, so one that replaces or clears the sheet
    // has to come after those that rely on it.
    void initTestCase() { qApp->setStyleSheet(applicationStyleSheet()); }

    // Checks the sheet in three ways: as text for placeholders left unfilled, through the
    // resources it points at, and by styling a real label with it.
    void styleSheetNamesOnlyKnownRoles()
    {
        const QString sheet = applicationStyleSheet();
        // Letters are required between the two percent signs, so a plain size such as "50%" is not
        // taken for a placeholder. A token that was not replaced fails the test and is printed by
        // name.
        const QRegularExpression token(QStringLiteral("%[A-Za-z]+%"));
        QVERIFY2(!token.match(sheet).hasMatch(), qPrintable(token.match(sheet).captured()));
        QVERIFY(sheet.contains(color(ColorRole::primary).name()));
        // The pictures it names come with the library, in the roles' colours.
        const auto svg = [](const char *name) {
            // A picture that cannot be opened gives an empty string. The colour is then not found
            // in it, and the check below fails instead of reading from a closed file.
            QFile f(QStringLiteral(":/ui/") + QLatin1String(name));
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        QVERIFY(svg("arrow_drop_down.svg").contains(color(ColorRole::onSurfaceVariant).name()));
        QVERIFY(svg("arrow_drop_down_disabled.svg").contains(color(ColorRole::disabledText).name()));
        // Only paths starting with a colon, Qt's own resources, are matched. The group leaves out
        // the wrapping, so "url(:/ui/a.svg)" yields ":/ui/a.svg", which QImage can open as it is.
        const QRegularExpression url(QStringLiteral(R"(url\((:[^)]+)\))"));
        for (auto it = url.globalMatch(sheet); it.hasNext();) {
            const QString file = it.next().captured(1);
            // Loading the picture proves more than that the file exists: the image is also null
            // when its content cannot be decoded or no plugin reads the format.
            QVERIFY2(!QImage(file).isNull(), qPrintable(file));
        }
        // The whole sheet parses: a widget styled by it draws with its colours.
        QLabel probe;
        setTextRole(&probe, TextRole::error);
        // The label is never shown, and a style sheet reaches a widget's palette only when the
        // widget is polished. Without this call the palette would still hold the default text
        // colour.
        probe.ensurePolished();
        QCOMPARE(probe.palette().color(QPalette::WindowText), color(ColorRole::error));
    }

    void textRolesReachLabels_data()
    {
        // Sizes and colours are written out here and not read from the theme's own table, so a
        // change to a role there has to be repeated here to pass.
        QTest::addColumn<TextRole>("role");
        QTest::addColumn<ColorRole>("colour");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("headline") << TextRole::headline << ColorRole::onSurface << 24;
        QTest::newRow("title") << TextRole::title << ColorRole::onSurface << 16;
        QTest::newRow("caption") << TextRole::caption << ColorRole::onSurfaceVariant << 12;
        QTest::newRow("helper") << TextRole::helper << ColorRole::mutedText << 12;
        QTest::newRow("error") << TextRole::error << ColorRole::error << 13;
        QTest::newRow("fine print") << TextRole::finePrint << ColorRole::faintText << 10;
        QTest::newRow("figure") << TextRole::figure << ColorRole::onSurface << 22;
        QTest::newRow("note") << TextRole::note << ColorRole::onSurfaceVariant << 12;
        QTest::newRow("pointer") << TextRole::pointer << ColorRole::info << 12;
        QTest::newRow("overline") << TextRole::overline << ColorRole::primary << 11;
    }

    void textRolesReachLabels()
    {
        QFETCH(TextRole, role);
        QFETCH(ColorRole, colour);
        QFETCH(int, pixelSize);
        QWidget window;
        QLabel *l = label(QStringLiteral("text"), role, &window);
        // Showing the window polishes the label inside it. Only after that do its palette and font
        // carry what the sheet says for the role.
        window.show();
        QCOMPARE(l->palette().color(QPalette::WindowText), color(colour));
        QCOMPARE(l->font().pixelSize(), pixelSize);
    }

    // What delegates paint with is what labels of the role show.
    void paintedFontsMatchTheLabelsOfTheirRole_data()
    {
        QTest::addColumn<TextRole>("role");
        for (TextRole role :
             {TextRole::headline, TextRole::title, TextRole::body, TextRole::caption, TextRole::figure,
              TextRole::amount, TextRole::rowTitle, TextRole::tag, TextRole::counter, TextRole::chip,
              TextRole::mono, TextRole::code, TextRole::note, TextRole::overline})
            QTest::newRow(qPrintable(roleName(role))) << role;
    }

    // A font reaches the screen by two routes: a label gets it through the style sheet, a delegate
    // asks font(role) for it. Each attribute is compared on its own, so a failure names the one
    // that drifted.
    void paintedFontsMatchTheLabelsOfTheirRole()
    {
        QFETCH(TextRole, role);
        // The application's family, as applyTheme() sets it.
        const QFont before = QApplication::font();
        // Set before the label is made, so that the label and font(role) start from the same
        // family.
        QApplication::setFont(QFont(fontFamily()));
        // A failing QCOMPARE returns from the function at once. The guard puts the old font back
        // on that way out too, so one failure does not spill into the tests that follow.
        const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
        QWidget window;
        QLabel *l = label(QStringLiteral("ACDEF-GHJKL"), role, &window);
        window.show();
        const QFont painted = font(role);
        QCOMPARE(l->font().pixelSize(), painted.pixelSize());
        QCOMPARE(l->font().weight(), painted.weight());
        QCOMPARE(l->font().italic(), painted.italic());
        QCOMPARE(l->font().family(), painted.family());
        QCOMPARE(l->font().letterSpacing(), painted.letterSpacing());
        // The width of the same text sums up all that affects spacing. It would show a difference
        // in the fonts that the single comparisons above do not cover, and such a difference would
        // clip or shift painted text.
        QCOMPARE(QFontMetrics(l->font()).horizontalAdvance(l->text()),
                 QFontMetrics(painted).horizontalAdvance(l->text()));
    }

    // Covers both ways to a weight or size other than the role's own: asking font() for it, and
    // changing a label that is already on screen.
    void emphasisAndScale()
    {
        QCOMPARE(font(TextRole::caption, Emphasis::strong).weight(), QFont::Weight(strongWeight));
        QCOMPARE(font(TextRole::tag, Emphasis::plain).weight(), QFont::Weight(plainWeight));
        // Caption is 12 pixels, and 12 x 1.5 = 18. On the next line fine print, 10 pixels, scaled
        // by 0.1 would come to 1, but the result is held at the floor of 8.
        QCOMPARE(font(TextRole::caption, Emphasis::asRole, 1.5).pixelSize(), 18);
        QCOMPARE(font(TextRole::finePrint, Emphasis::asRole, 0.1).pixelSize(), 8); // never unreadably small
        QCOMPARE(font(TextRole::label).pixelSize(), bodyPixelSize);
        QCOMPARE(font(TextRole::mono).family(), fixedFontFamily());
        QWidget window;
        QLabel *total = label(QStringLiteral("GHS 26.00"), TextRole::error, &window);
        window.show();
        // Emphasis is laid over the role and does not replace it: the weight changes while the
        // size and colour of the error role stay. Taking it away again must bring back the plain
        // weight, not leave the label strong.
        setEmphasis(total, true);
        QCOMPARE(total->font().weight(), QFont::Weight(strongWeight));
        QCOMPARE(total->font().pixelSize(), textStyle(TextRole::error).pixelSize);
        QCOMPARE(total->palette().color(QPalette::WindowText), color(ColorRole::error));
        setEmphasis(total, false);
        QCOMPARE(total->font().weight(), QFont::Weight(plainWeight));
    }

    void aRoleChangedAfterShowingRestyles()
    {
        QWidget window;
        QLabel *l = label(QStringLiteral("text"), TextRole::body, &window);
        window.show();
        QCOMPARE(l->palette().color(QPalette::WindowText), color(ColorRole::onSurface));
        // Qt works out a widget's style rules when it polishes it, not each time something about
        // it changes. A role given to a label already shown therefore has to bring about a new
        // polish, or the old colour would remain.
        setTextRole(l, TextRole::error);
        QCOMPARE(l->palette().color(QPalette::WindowText), color(ColorRole::error));
    }

    void buttonRolesReachButtons_data()
    {
        QTest::addColumn<ButtonRole>("role");
        QTest::addColumn<ColorRole>("text");
        QTest::newRow("filled") << ButtonRole::filled << ColorRole::onPrimary;
        QTest::newRow("outlined") << ButtonRole::outlined << ColorRole::primary;
        QTest::newRow("text") << ButtonRole::text << ColorRole::primary;
    }

    void buttonRolesReachButtons()
    {
        QFETCH(ButtonRole, role);
        QFETCH(ColorRole, text);
        QWidget window;
        QPushButton *b = button(role, QStringLiteral("b"), QStringLiteral("Save"), &window);
        window.show();
        QCOMPARE(b->palette().color(QPalette::ButtonText), color(text));
        // The second argument of button() becomes the object name, which is what findChild()
        // searches by.
        QCOMPARE(b->objectName(), QStringLiteral("b"));
    }

    void labelsShowPlainText()
    {
        // By default a QLabel guesses the format from its text and would draw this name in bold
        // with the tags gone. Names come from users, so the label has to be set to plain text and
        // keep the tags as characters.
        QLabel *l = wrappedLabel(QStringLiteral("<b>Ama & Sons</b>"), TextRole::body);
        QCOMPARE(l->textFormat(), Qt::PlainText);
        QCOMPARE(l->text(), QStringLiteral("<b>Ama & Sons</b>"));
        QVERIFY(l->wordWrap());
        showText(l, std::nullopt);
        // isHidden() tells whether the label was hidden on purpose. The label was never shown, so
        // isVisible() would be false here even if showText() had done nothing.
        QVERIFY(l->isHidden());
        QCOMPARE(l->text(), QString());
        // The label was made without a parent, so no other widget deletes it.
        delete l;
    }

    // The "card" property marks a frame as a card. AppTheme::light() looks for it below the page
    // it is given and sets the surface role that the style sheet draws, leaving unmarked frames
    // alone.
    void tillCardsAreRaisedCards()
    {
        QWidget page;
        auto *card = new QFrame(&page);
        card->setProperty("card", true);
        auto *plain = new QFrame(&page);
        AppTheme::light(&page);
        QCOMPARE(card->property(kSurfaceRoleProperty).toString(), QStringLiteral("elevatedCard"));
        // Asking for a property that was never set gives an invalid QVariant. This is stricter
        // than comparing with an empty string, which a role set to nothing would also pass.
        QVERIFY(!plain->property(kSurfaceRoleProperty).isValid());
        QCOMPARE(page.font().family(), fontFamily());
        QCOMPARE(AppTheme::style, PosThemeStyle::purple);
    }

    // An app-bar button under the pointer (or held) stays on the bar's colour,
    // lightened a little, never a white square.
    void appBarButtonsKeepTheBarsColour_data()
    {
        QTest::addColumn<bool>("pressed");
        QTest::newRow("hovered") << false;
        QTest::newRow("pressed") << true;
    }
    // Draws the bar off screen with its button in the wanted state and reads one pixel of the
    // result, because the palette alone does not tell which background is painted under the
    // pointer.
    void appBarButtonsKeepTheBarsColour()
    {
        QFETCH(bool, pressed);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *bar = new AppBar(QStringLiteral("Sales"), &window);
        bar->addBackButton();
        QToolButton *save = bar->addAction(Glyph::save, QStringLiteral("save"), QStringLiteral("Save"));
        layout->addWidget(bar);
        layout->addStretch(1);
        window.resize(400, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Sets the attribute Qt itself keeps for a widget under the pointer, so the test does not
        // depend on where the real mouse is. The pressed row adds the held state on top of it.
        save->setAttribute(Qt::WA_UnderMouse, true);
        save->setDown(pressed);
        // The bar drawn with its button: the button's own background is transparent.
        const QImage shot = bar->grab(save->geometry()).toImage();
        const QColor barColour = color(ColorRole::appBar);
        // Beside the icon, inside the button.
        const QColor beside = shot.pixelColor(3, shot.height() / 2);
        // Lightness runs from 0 to 255. A bar of lightness 80 would allow the button up to 139, so
        // a slight brightening passes while white at 255 fails.
        QVERIFY2(beside.lightness() < barColour.lightness() + 60,
                 qPrintable(QStringLiteral("%1 on a %2 bar").arg(beside.name(), barColour.name())));
        QVERIFY(beside != barColour); // it does show that it is under the pointer
    }

    // A toned entry of a menu shows its text in its tone; the others in the
    // theme's text colour.
    void menuEntriesShowTheirTone_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<ColorRole>("colour");
        QTest::newRow("plain") << "print" << ColorRole::onSurface;
        QTest::newRow("warning") << "correct" << ColorRole::warning;
        QTest::newRow("error") << "delete" << ColorRole::error;
    }
    // Finds the colour of an entry's text by looking at its pixels, since a menu paints its
    // entries itself and has no label per entry whose palette could be asked.
    void menuEntriesShowTheirTone()
    {
        QFETCH(QString, key);
        QFETCH(ColorRole, colour);
        Menu menu;
        menu.addEntry(QStringLiteral("print"), QStringLiteral("Print"));
        menu.addEntry(QStringLiteral("correct"), QStringLiteral("Correct"), Glyph::edit, ColorRole::warning);
        menu.addEntry(QStringLiteral("delete"), QStringLiteral("Delete"), Glyph::deleteOutline, ColorRole::error);
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        // An entry's key is the object name of its action, so the action can be found by the same
        // word that was given to addEntry().
        QAction *entry = menu.findChild<QAction *>(key);
        QVERIFY(entry);
        // The text's darkest pixel, right of the icon column.
        const QRect row = menu.actionGeometry(entry);
        const QImage shot = menu.grab(row).toImage();
        // Starts from the menu's light background, so any darker pixel takes its place. If no text
        // were drawn, the ink would stay at this colour and lie too far from the wanted one.
        QColor ink = color(ColorRole::surface);
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = shot.width() / 4; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.lightness() < ink.lightness())
                    ink = c;
            }
        }
        const QColor want = color(colour);
        // Adds up the differences of red, green and blue, from 0 to 765. Smoothed letter edges
        // rarely reach the pure colour, so some distance is allowed: 15 off in each channel makes
        // 45 and passes, 20 in each makes 60 and fails.
        const int distance = std::abs(ink.red() - want.red()) + std::abs(ink.green() - want.green()) +
                             std::abs(ink.blue() - want.blue());
        QVERIFY2(distance < 60, qPrintable(QStringLiteral("%1 against %2").arg(ink.name(), want.name())));
        menu.close();
    }

    // The day picker is a dialog of the kit (the theme's buttons) and shows a
    // month's six week rows whole.
    void dayPickerShowsEveryWeek()
    {
        QWidget window;
        window.resize(1366, 768);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A month whose days run over six weeks.
        auto picking = pickDay(&window, QStringLiteral("Expires"), QDate(2026, 8, 15), QDate(2026, 1, 1),
                               QDate(2027, 1, 1));
        QDialog *dialog = nullptr;
        // The dialog may come up only once the event loop runs, so the search is repeated until it
        // is there and visible. It is found from the window because it is a child of it.
        QTRY_VERIFY((dialog = window.findChild<QDialog *>(QStringLiteral("dayPicker"))) && dialog->isVisible());
        auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("dayPickerOk"));
        QCOMPARE(ok->property(kButtonRoleProperty).toString(), QStringLiteral("filled"));
        // This is the name QCalendarWidget gives its inner table of days. The calendar has no
        // public call for it.
        auto *view = dialog->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(view);
        QTest::qWait(20);
        // August 2026 starts on a Saturday, so its 31 days reach into a sixth week whether weeks
        // begin on Sunday or Monday. Column 1 holds a day in any case, while column 0 may be used
        // for week numbers.
        const int last = view->model()->rowCount() - 1;
        const QRect lastWeek = view->visualRect(view->model()->index(last, 1));
        QVERIFY2(lastWeek.bottom() <= view->viewport()->height(),
                 qPrintable(QStringLiteral("%1 below %2").arg(lastWeek.bottom()).arg(view->viewport()->height())));
        dialog->findChild<QPushButton *>(QStringLiteral("dayPickerCancel"))->click();
        // Cancelling has to complete the task as well as close the dialog. Code awaiting the day
        // would otherwise never go on.
        QTRY_VERIFY(picking.isReady());
    }

    // A status chip reads on any surface, the app bar's too: its text on its
    // own opaque background, at 4.5:1 or more, in every tone.
    void chipsRead_data()
    {
        // The tone is optional: no value stands for the neutral chip, which is a case of its own
        // and not one of the tones.
        QTest::addColumn<std::optional<Tone>>("tone");
        QTest::newRow("neutral") << std::optional<Tone>();
        QTest::newRow("info (Ordered)") << std::optional<Tone>(Tone::info);
        QTest::newRow("success (Received)") << std::optional<Tone>(Tone::success);
        QTest::newRow("warning (In transit)") << std::optional<Tone>(Tone::warning);
        QTest::newRow("error (Cancelled)") << std::optional<Tone>(Tone::error);
    }
    void chipsRead()
    {
        QFETCH(std::optional<Tone>, tone);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *bar = new AppBar(QStringLiteral("Shipment SH-0001"), &window);
        // The chip sits in the app bar on purpose, where the bar's own text and background colours
        // could reach it.
        auto *chip = new QLabel(QStringLiteral("Ordered"), bar);
        bar->layout()->addWidget(chip);
        layout->addWidget(bar);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Made a chip once shown (a status that came with a load): its padding too.
        setChip(chip, tone);
        // The left edge of the contents is the padding the style gives. A new padding may take a
        // pass through the event loop to arrive, so the check is repeated until at least 8 pixels
        // are there.
        QTRY_VERIFY(chip->contentsRect().left() >= 8);
        const QImage shot = chip->grab().toImage();
        // The background at the chip's middle left, the ink its darkest pixel.
        const QColor background = shot.pixelColor(4, shot.height() / 2);
        QColor ink = background;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y).lightness() < ink.lightness())
                    ink = shot.pixelColor(x, y);
        const ChipColours want = chipColours(tone);
        // Exact equality also shows that the background is opaque. A see-through one would mix
        // with the bar's colour and give a different pixel.
        QCOMPARE(background, color(want.background));
        // First the pair of colours chosen for the tone is measured, then the pixels as drawn. The
        // pair can pass while thin, smoothed letters come out too pale, so both are needed.
        QVERIFY2(contrast(color(want.text), color(want.background)) >= 4.5,
                 qPrintable(
                     QStringLiteral("%1 on %2").arg(color(want.text).name(), color(want.background).name())));
        QVERIFY2(contrast(ink, background) >= 4.5,
                 qPrintable(QStringLiteral("%1 on %2").arg(ink.name(), background.name())));
    }

    // A tone given once shown (a banner whose tone comes with its load), and
    // changed after: its container behind, its colour on the labels inside.
    void toneReachesLabelsWhenChanged()
    {
        QFrame frame;
        auto *layout = new QVBoxLayout(&frame);
        auto *text = new QLabel(QStringLiteral("2 batch(es) already expired"), &frame);
        layout->addWidget(text);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // The tone is set on the frame, but the text belongs to a label inside it. Both have to be
        // styled again, which the palette of the label and a pixel of the frame show separately.
        setTone(&frame, Tone::error);
        QCOMPARE(text->palette().color(QPalette::WindowText), color(ColorRole::onErrorContainer));
        // One pixel below the top edge, halfway across: above the label, in the layout's margin,
        // and away from the corners, so only the container's colour is read.
        QCOMPARE(frame.grab().toImage().pixelColor(frame.width() / 2, 1), color(ColorRole::errorContainer));
        setTone(&frame, Tone::warning);
        // The two tones do not follow one pattern: text on the error container has its own role,
        // while text on the warning container uses the warning colour itself.
        QCOMPARE(text->palette().color(QPalette::WindowText), color(ColorRole::warning));
        QCOMPARE(frame.grab().toImage().pixelColor(frame.width() / 2, 1), color(ColorRole::warningContainer));
    }

    // A drop-down's list shows up to ten entries, each whole, and scrolls for
    // more; a short one shows every entry.
    void dropDownsShowUpToTenEntries_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("shown");
        // Three and ten fit and need no scroll bar. Twenty is cut to ten, and the bar has to
        // appear.
        QTest::newRow("three") << 3 << 3;
        QTest::newRow("ten") << 10 << 10;
        QTest::newRow("twenty") << 20 << 10;
    }
    void dropDownsShowUpToTenEntries()
    {
        QFETCH(int, entries);
        QFETCH(int, shown);
        QWidget window;
        window.resize(400, 100);
        auto *box = new QComboBox(&window);
        for (int i = 0; i < entries; ++i)
            box->addItem(QStringLiteral("Branch %1").arg(i + 1));
        box->setGeometry(10, 10, 300, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        box->showPopup();
        QAbstractItemView *view = box->view();
        QTRY_VERIFY(view->isVisible());
        QTest::qWait(20);
        int whole = 0;
        for (int row = 0; row < entries; ++row) {
            const QRect r = view->visualRect(view->model()->index(row, 0));
            // Rectangles are relative to the visible part of the list, so rows scrolled out lie
            // beyond its edges. With rows of 30 pixels in a view of 300, row 9 covers 270 to 299
            // and counts, while row 10 starts at 300 and does not.
            if (r.top() >= 0 && r.bottom() < view->viewport()->height())
                ++whole;
        }
        QCOMPARE(whole, shown);
        QCOMPARE(view->verticalScrollBar()->isVisible(), entries > shown);
        box->hidePopup();
    }

    // Escape pressed with a drop-down's list open closes the list and
    // nothing else: the page's own Escape (which leaves it) waits for the
    // next press.
    void escapeClosesAnOpenListOnly()
    {
        // Given the application and not the page, because the open list is a popup window of its
        // own and its key presses do not pass through the page.
        keepEscapeInPopups(*qApp);
        QWidget page;
        page.resize(400, 300);
        auto *box = new QComboBox(&page);
        box->addItems({QStringLiteral("Damaged"), QStringLiteral("Expired"), QStringLiteral("Stolen")});
        box->setGeometry(10, 10, 200, 40);
        int left = 0;
        auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), &page);
        // The shortcut fires while the page or anything in it has the focus. The focused box is
        // therefore enough for the second press to reach it.
        escape->setContext(Qt::WidgetWithChildrenShortcut);
        connect(escape, &QShortcut::activated, &page, [&left] { ++left; });
        page.show();
        // Shortcuts work only in the active window, so being exposed would not be enough here.
        QVERIFY(QTest::qWaitForWindowActive(&page));
        box->setFocus();
        box->showPopup();
        QTRY_VERIFY(QApplication::activePopupWidget());
        // While a popup is open Qt hands keys to the widget focused in it, or to the popup itself
        // if there is none. The test sends the key to the same place.
        QTest::keyClick(QApplication::activePopupWidget()->focusWidget()
                            ? QApplication::activePopupWidget()->focusWidget()
                            : QApplication::activePopupWidget(),
                        Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // The first press must leave the count at 0 and the second bring it to 1. Without the
        // second, a shortcut that never worked at all would pass too.
        QCOMPARE(left, 0);
        QTest::keyClick(box, Qt::Key_Escape);
        QCOMPARE(left, 1);
    }

    // An "&" in a caption or a button's text shows as itself, never as a
    // shortcut mark ("Track batches _expiry").
    void ampersandsShowAsThemselves()
    {
        // Made without a parent, so the smart pointers own them. The field, the chips and what
        // they contain go with the stack.
        std::unique_ptr<QCheckBox> track(
            switchRow(QStringLiteral("Track batches & expiry"), QStringLiteral("track")));
        std::unique_ptr<QPushButton> labels(
            button(ButtonRole::text, QStringLiteral("labels"), QStringLiteral("Barcodes & labels")));
        FormField field(QStringLiteral("tax"), QStringLiteral("Tax & fees"));
        FilterChips chips(FilterChips::Mode::exclusive, QStringLiteral("chips"));
        QPushButton *chip = chips.addChip(QStringLiteral("drinks"), QStringLiteral("Food & drinks"));
        // Each pair holds the text as stored in the widget and the text a user should read. The
        // label of the field is found by its key with "Label" added: "tax" gives "taxLabel".
        const QList<QPair<QString, QString>> shown{
            {track->text(), QStringLiteral("Track batches & expiry")},
            {labels->text(), QStringLiteral("Barcodes & labels")},
            {field.findChild<QLabel *>(QStringLiteral("taxLabel"))->text(), QStringLiteral("Tax & fees")},
            {chip->text(), QStringLiteral("Food & drinks")}};
        for (const auto &[text, reads] : shown) {
            // Qt reads a single "&" as the mark of a shortcut and a doubled one as the character
            // itself. So "Barcodes && labels" has no mnemonic and, with the pair turned back into
            // one, reads "Barcodes & labels".
            QVERIFY2(QKeySequence::mnemonic(text).isEmpty(), qPrintable(text));
            QCOMPARE(QString(text).replace(QStringLiteral("&&"), QStringLiteral("&")), reads);
        }
    }

    // A name holding a direction override, set into a sentence, cannot
    // reverse the words after it once isolated.
    void anOverrideStaysInsideItsName_data()
    {
        QTest::addColumn<bool>("isolated");
        QTest::addColumn<bool>("inOrder");
        QTest::newRow("as typed") << false << false; // what the isolation prevents
        QTest::newRow("isolated") << true << true;
    }
    void anOverrideStaysInsideItsName()
    {
        QFETCH(bool, isolated);
        QFETCH(bool, inOrder);
        // U+202E makes what follows run from right to left: "Ama" followed by "gnp.exe" is
        // displayed as "Amaexe.png".
        const QString name = QStringLiteral("Ama") + QChar(0x202E) + QStringLiteral("gnp.exe");
        const QString text = QStringLiteral("Pay %1 now").arg(isolated ? format::isolated(name) : name);
        QTextLayout layout(text, font(TextRole::body));
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // The line is wide enough to hold the whole sentence. Positions are compared along one
        // line, and a wrapped word would make them meaningless.
        line.setLineWidth(2000);
        layout.endLayout();
        // Searched for and not counted, since isolating the name may add characters in front of
        // it. The word reads forwards when the x positions at its letters grow from left to right;
        // in a reversed run they shrink.
        const int now = int(text.lastIndexOf(QStringLiteral("now")));
        const bool ordered = line.cursorToX(now) < line.cursorToX(now + 1) &&
                             line.cursorToX(now + 1) < line.cursorToX(now + 2);
        QCOMPARE(ordered, inOrder);
    }

    // Last: it changes the whole application.
    void applyThemeGivesFusionThePaletteAndRoboto()
    {
        applyTheme(*qApp);
        QCOMPARE(qApp->styleSheet(), applicationStyleSheet());
        QCOMPARE(QApplication::palette().color(QPalette::Highlight), color(ColorRole::primary));
        QCOMPARE(QApplication::palette().color(QPalette::ToolTipBase), color(ColorRole::snackBar));
        // The family is checked only where Roboto is installed; elsewhere the other checks still
        // count.
        if (QFontDatabase::families().contains(QStringLiteral("Roboto")))
            QCOMPARE(QApplication::font().family(), QStringLiteral("Roboto"));
        QCOMPARE(QApplication::font().pixelSize(), bodyPixelSize);
        // Under the style sheet's own style, Fusion draws.
        qApp->setStyleSheet(QString());
        // An application style sheet wraps the real style in one of its own, which would hide the
        // name. Clearing the sheet uncovers it, and also leaves the application unstyled for
        // anything run later.
        QCOMPARE(qApp->style()->name(), QStringLiteral("fusion"));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestUiTheme)
#include "tst_ui_theme.moc"
