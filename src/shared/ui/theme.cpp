/*
 * Turns the theme's roles into concrete colours, fonts and names, and puts them on the
 * application. The colour and text tables are plain switches over fixed values; font() builds on
 * textStyle() and the font families, palette() and colorName() on color(). applyTheme() brings
 * these together in one pass: style, palette, base font, then the style sheet. Apart from the
 * colour list and the font check, which are set up on first use and then kept, nothing is stored
 * here, so each call works its answer out afresh.
 */
#include "shared/ui/theme.h"

#include "shared/ui/popup_escape.h"
#include "shared/ui/style_sheet.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QPalette>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>

namespace tandivo::ui {

// The one place where a role gets its value; palette() and colorName() both read it, so a change
// here reaches widgets and style sheet text alike. The switch has no default, which lets a
// compiler that checks enum switches name a role that was added without a colour. Roles listed
// above one shared return change together: to give one of them its own colour, split its case off
// first.
QColor color(ColorRole role)
{
    switch (role) {
    case ColorRole::primary:
    case ColorRole::appBar:
        return QColor(0x71, 0x4B, 0x67);
    case ColorRole::onPrimary:
    case ColorRole::onError:
    case ColorRole::onAppBar:
    case ColorRole::surface:
        return QColor(0xFF, 0xFF, 0xFF);
    case ColorRole::primaryContainer:
        return QColor(0xF0, 0xDB, 0xEA);
    case ColorRole::onPrimaryContainer:
        return QColor(0x2D, 0x11, 0x26);
    case ColorRole::primaryDisabled:
        return QColor(0xDD, 0xD3, 0xDA);
    case ColorRole::background:
        return QColor(0xFF, 0xF7, 0xFB);
    case ColorRole::onSurface:
        return QColor(0x1D, 0x1B, 0x20);
    case ColorRole::surfaceVariant:
        return QColor(0xF8, 0xF1, 0xF6);
    case ColorRole::onSurfaceVariant:
        return QColor(0x49, 0x45, 0x4F);
    case ColorRole::surfacePressed:
        return QColor(0xEF, 0xE3, 0xEC);
    case ColorRole::outline:
        return QColor(0x79, 0x74, 0x7E);
    case ColorRole::outlineVariant:
        return QColor(0xE7, 0xDD, 0xE4);
    case ColorRole::mutedText:
        return QColor(0x75, 0x75, 0x75);
    case ColorRole::disabledText:
        return QColor(0x8B, 0x85, 0x90);
    case ColorRole::faintText:
        return QColor(0xBD, 0xBD, 0xBD);
    case ColorRole::error:
        return QColor(0xD3, 0x2F, 0x2F);
    case ColorRole::errorContainer:
        return QColor(0xFD, 0xEC, 0xEA);
    case ColorRole::onErrorContainer:
        return QColor(0xB7, 0x1C, 0x1C);
    case ColorRole::success:
        return QColor(0x2E, 0x7D, 0x32);
    case ColorRole::successContainer:
        return QColor(0xE8, 0xF5, 0xE9);
    case ColorRole::warning:
        return QColor(0x8D, 0x6E, 0x00);
    case ColorRole::warningContainer:
        return QColor(0xFF, 0xF3, 0xE0);
    case ColorRole::onWarningContainer:
        return QColor(0x6D, 0x55, 0x00);
    case ColorRole::info:
        return QColor(0x15, 0x65, 0xC0);
    case ColorRole::infoContainer:
        return QColor(0xE3, 0xF2, 0xFD);
    case ColorRole::offlineBar:
        return QColor(0x45, 0x5A, 0x64);
    case ColorRole::snackBar:
        return QColor(0x32, 0x2F, 0x35);
    case ColorRole::scrim:
        // The fourth number is the opacity out of 255: 90 lets about 35 % of the black through, so
        // what lies beneath stays visible.
        return QColor(0, 0, 0, 90);
    case ColorRole::appBarHover:
        // White laid thinly over whatever is below, about 14 % here and 25 % for the pressed
        // state, so both follow the bar's own colour.
        return QColor(0xFF, 0xFF, 0xFF, 36);
    case ColorRole::appBarPressed:
        return QColor(0xFF, 0xFF, 0xFF, 64);
    case ColorRole::dragHandle:
        return QColor(0xC4, 0xC4, 0xC4);
    case ColorRole::occupied:
        return QColor(0xEF, 0x6C, 0x00);
    case ColorRole::online:
        return QColor(0x39, 0x49, 0xAB);
    // The primary colour at 8 % and 10 % over the surface, opaque.
    case ColorRole::accentTint:
        // Worked out for red: 255 - 0.08 * (255 - 113) = 243.6, rounded to 244 or 0xF4. The result
        // is written down, not computed, so a new primary colour means working out both tints
        // again.
        return QColor(0xF4, 0xF1, 0xF3);
    case ColorRole::totalsTint:
        // Red at 10 %: 255 - 0.10 * 142 = 240.8, rounded to 241 or 0xF1.
        return QColor(0xF1, 0xED, 0xF0);
    case ColorRole::chartHighlight:
        return QColor(0xF0, 0x60, 0x50);
    case ColorRole::chartNegative:
        return QColor(0xEF, 0x53, 0x50);
    case ColorRole::chartGrid:
        return QColor(0, 0, 0, 18);
    case ColorRole::chartTrack:
        return QColor(0, 0, 0, 10);
    case ColorRole::roomOccupied:
        // The same value as the online role and Hue::indigo, but written out separately; changing
        // one leaves the others as they are.
        return QColor(0x39, 0x49, 0xAB);
    case ColorRole::roomDirty:
        return QColor(0xF9, 0xA8, 0x25);
    case ColorRole::roomOutOfOrder:
        return QColor(0x61, 0x61, 0x61);
    case ColorRole::kitchenBackground:
        return QColor(0x12, 0x16, 0x1C);
    case ColorRole::kitchenCard:
        return QColor(0x1B, 0x21, 0x29);
    case ColorRole::onKitchen:
        return QColor(0xFF, 0xFF, 0xFF);
    case ColorRole::onKitchenMuted:
        return QColor(0xFF, 0xFF, 0xFF, 150);
    case ColorRole::teal:
        return QColor(0x00, 0x89, 0x7B);
    case ColorRole::tealContainer:
        return QColor(0xE0, 0xF2, 0xF1);
    }
    // Reached only by a value outside the cases above; the result is an invalid QColor, which
    // isValid() tells apart from black.
    return {};
}

// Gives any index a colour by going round the list, so a chart with more series than colours
// repeats them from the start.
QColor seriesColor(int index)
{
    // Built on the first call and kept. The list has to be as long as seriesColorCount: a larger
    // count would leave invalid colours at the end, a smaller one does not compile.
    static const QColor colours[seriesColorCount] = {
        QColor(0x71, 0x4B, 0x67), QColor(0x00, 0xA0, 0x9D), QColor(0xF0, 0x60, 0x50), QColor(0x6C, 0xC1, 0xED),
        QColor(0xF4, 0xA4, 0x60), QColor(0x8E, 0x44, 0xAD), QColor(0x27, 0xAE, 0x60), QColor(0x2C, 0x82, 0xC9),
        QColor(0xEB, 0x95, 0x32), QColor(0x87, 0x5A, 0x7B)};
    // In C++ the remainder of a negative number is negative, hence the added count and second
    // remainder. With ten colours, 12 gives 2, and -1 gives (-1 + 10) % 10 = 9, the last colour.
    return colours[((index % seriesColorCount) + seriesColorCount) % seriesColorCount];
}

// Unlike color(), this falls back to the primary colour for a value outside the cases, so the
// caller gets a valid colour either way.
QColor hueColor(Hue hue)
{
    switch (hue) {
    case Hue::green:
        return QColor(0x43, 0xA0, 0x47);
    case Hue::teal:
        return QColor(0x00, 0x89, 0x7B);
    case Hue::deepPurple:
        return QColor(0x5E, 0x35, 0xB1);
    case Hue::indigo:
        return QColor(0x39, 0x49, 0xAB);
    case Hue::blue:
        return QColor(0x1E, 0x88, 0xE5);
    case Hue::orange:
        return QColor(0xFB, 0x8C, 0x00);
    case Hue::brown:
        return QColor(0x6D, 0x4C, 0x41);
    case Hue::red:
        return QColor(0xE5, 0x39, 0x35);
    }
    return color(ColorRole::primary);
}

// Writes a role's colour as style sheet text. An opaque colour comes out as hex, primary as
// "#714b67"; one with transparency needs the longer form, because QColor::name() leaves the alpha
// out.
QString colorName(ColorRole role)
{
    const QColor c = color(role);
    if (c.alpha() == 255)
        return c.name();
    // Qt style sheets read a whole-number alpha on the 0 to 255 scale, not as the 0 to 1 fraction
    // of web CSS, so scrim becomes "rgba(0, 0, 0, 90)".
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// These spellings are what the "%role%" tokens of the style sheet are named after, so renaming one
// here means renaming its token too. A value outside the cases gives a null string.
QString roleName(ColorRole role)
{
    switch (role) {
    case ColorRole::primary:
        return QStringLiteral("primary");
    case ColorRole::onPrimary:
        return QStringLiteral("onPrimary");
    case ColorRole::primaryContainer:
        return QStringLiteral("primaryContainer");
    case ColorRole::onPrimaryContainer:
        return QStringLiteral("onPrimaryContainer");
    case ColorRole::primaryDisabled:
        return QStringLiteral("primaryDisabled");
    case ColorRole::background:
        return QStringLiteral("background");
    case ColorRole::surface:
        return QStringLiteral("surface");
    case ColorRole::onSurface:
        return QStringLiteral("onSurface");
    case ColorRole::surfaceVariant:
        return QStringLiteral("surfaceVariant");
    case ColorRole::onSurfaceVariant:
        return QStringLiteral("onSurfaceVariant");
    case ColorRole::surfacePressed:
        return QStringLiteral("surfacePressed");
    case ColorRole::outline:
        return QStringLiteral("outline");
    case ColorRole::outlineVariant:
        return QStringLiteral("outlineVariant");
    case ColorRole::mutedText:
        return QStringLiteral("mutedText");
    case ColorRole::disabledText:
        return QStringLiteral("disabledText");
    case ColorRole::faintText:
        return QStringLiteral("faintText");
    case ColorRole::error:
        return QStringLiteral("error");
    case ColorRole::onError:
        return QStringLiteral("onError");
    case ColorRole::errorContainer:
        return QStringLiteral("errorContainer");
    case ColorRole::onErrorContainer:
        return QStringLiteral("onErrorContainer");
    case ColorRole::success:
        return QStringLiteral("success");
    case ColorRole::successContainer:
        return QStringLiteral("successContainer");
    case ColorRole::warning:
        return QStringLiteral("warning");
    case ColorRole::warningContainer:
        return QStringLiteral("warningContainer");
    case ColorRole::onWarningContainer:
        return QStringLiteral("onWarningContainer");
    case ColorRole::info:
        return QStringLiteral("info");
    case ColorRole::infoContainer:
        return QStringLiteral("infoContainer");
    case ColorRole::appBar:
        return QStringLiteral("appBar");
    case ColorRole::onAppBar:
        return QStringLiteral("onAppBar");
    case ColorRole::offlineBar:
        return QStringLiteral("offlineBar");
    case ColorRole::snackBar:
        return QStringLiteral("snackBar");
    case ColorRole::scrim:
        return QStringLiteral("scrim");
    case ColorRole::dragHandle:
        return QStringLiteral("dragHandle");
    case ColorRole::occupied:
        return QStringLiteral("occupied");
    case ColorRole::online:
        return QStringLiteral("online");
    case ColorRole::appBarHover:
        return QStringLiteral("appBarHover");
    case ColorRole::appBarPressed:
        return QStringLiteral("appBarPressed");
    case ColorRole::accentTint:
        return QStringLiteral("accentTint");
    case ColorRole::totalsTint:
        return QStringLiteral("totalsTint");
    case ColorRole::chartHighlight:
        return QStringLiteral("chartHighlight");
    case ColorRole::chartNegative:
        return QStringLiteral("chartNegative");
    case ColorRole::chartGrid:
        return QStringLiteral("chartGrid");
    case ColorRole::chartTrack:
        return QStringLiteral("chartTrack");
    case ColorRole::roomOccupied:
        return QStringLiteral("roomOccupied");
    case ColorRole::roomDirty:
        return QStringLiteral("roomDirty");
    case ColorRole::roomOutOfOrder:
        return QStringLiteral("roomOutOfOrder");
    case ColorRole::kitchenBackground:
        return QStringLiteral("kitchenBackground");
    case ColorRole::kitchenCard:
        return QStringLiteral("kitchenCard");
    case ColorRole::onKitchen:
        return QStringLiteral("onKitchen");
    case ColorRole::onKitchenMuted:
        return QStringLiteral("onKitchenMuted");
    case ColorRole::teal:
        return QStringLiteral("teal");
    case ColorRole::tealContainer:
        return QStringLiteral("tealContainer");
    }
    return {};
}

// Each row is filled by position: pixel size, weight, colour, then italic, family and letter
// spacing. Fields left off the end take the defaults of TextStyle, so a row that needs a late
// field has to spell out those before it.
TextStyle textStyle(TextRole role)
{
    switch (role) {
    case TextRole::headline:
        return {24, 700, ColorRole::onSurface};
    case TextRole::title:
        return {16, 600, ColorRole::onSurface};
    case TextRole::subtitle:
        return {13, 400, ColorRole::mutedText};
    case TextRole::body:
        return {bodyPixelSize, 400, ColorRole::onSurface};
    case TextRole::label:
        // Size 0 means no size of its own; font() puts bodyPixelSize in its place.
        return {0, 400, ColorRole::onSurfaceVariant};
    case TextRole::caption:
        return {12, 400, ColorRole::onSurfaceVariant};
    case TextRole::helper:
        return {12, 400, ColorRole::mutedText};
    case TextRole::error:
        return {13, 400, ColorRole::error};
    case TextRole::success:
        return {13, 400, ColorRole::success};
    case TextRole::warning:
        return {12, 400, ColorRole::warning};
    case TextRole::finePrint:
        return {10, 400, ColorRole::faintText};
    case TextRole::figure:
        return {22, strongWeight, ColorRole::onSurface};
    case TextRole::amount:
        return {15, strongWeight, ColorRole::onSurface};
    case TextRole::rowTitle:
        return {bodyPixelSize, strongWeight, ColorRole::onSurface};
    case TextRole::tag:
        return {11, strongWeight, ColorRole::onSurface};
    case TextRole::counter:
        return {10, strongWeight, ColorRole::onSurface};
    case TextRole::chip:
        return {13, 400, ColorRole::onSurface};
    case TextRole::mono:
        return {13, 400, ColorRole::onSurface, false, TextFamily::fixed};
    case TextRole::code:
        // The last number is letter spacing in percent, where 100 is normal; 115 adds 15 % of a
        // character's width after it.
        return {20, 400, ColorRole::onSurface, false, TextFamily::fixed, 115};
    case TextRole::note:
        return {12, 400, ColorRole::onSurfaceVariant, true};
    case TextRole::pointer:
        return {12, 400, ColorRole::info};
    case TextRole::overline:
        // TextFamily::app is named only to reach the letter spacing field that follows it.
        return {11, strongWeight, ColorRole::primary, false, TextFamily::app, 115};
    }
    return {0, 400, ColorRole::onSurface};
}

// Overload for text roles. Names such as "error", "success" and "warning" exist in both enums, so
// the string alone does not tell which kind of role it came from.
QString roleName(TextRole role)
{
    switch (role) {
    case TextRole::headline:
        return QStringLiteral("headline");
    case TextRole::title:
        return QStringLiteral("title");
    case TextRole::subtitle:
        return QStringLiteral("subtitle");
    case TextRole::body:
        return QStringLiteral("body");
    case TextRole::label:
        return QStringLiteral("label");
    case TextRole::caption:
        return QStringLiteral("caption");
    case TextRole::helper:
        return QStringLiteral("helper");
    case TextRole::error:
        return QStringLiteral("error");
    case TextRole::success:
        return QStringLiteral("success");
    case TextRole::warning:
        return QStringLiteral("warning");
    case TextRole::finePrint:
        return QStringLiteral("finePrint");
    case TextRole::figure:
        return QStringLiteral("figure");
    case TextRole::amount:
        return QStringLiteral("amount");
    case TextRole::rowTitle:
        return QStringLiteral("rowTitle");
    case TextRole::tag:
        return QStringLiteral("tag");
    case TextRole::counter:
        return QStringLiteral("counter");
    case TextRole::chip:
        return QStringLiteral("chip");
    case TextRole::mono:
        return QStringLiteral("mono");
    case TextRole::code:
        return QStringLiteral("code");
    case TextRole::note:
        return QStringLiteral("note");
    case TextRole::pointer:
        return QStringLiteral("pointer");
    case TextRole::overline:
        return QStringLiteral("overline");
    }
    return {};
}

// Builds the font in steps: the role's style gives family, size and weight, `scale` changes the
// size only, and `emphasis` may replace the weight. The role's colour is not part of a QFont, so a
// caller that paints takes it from textStyle().
QFont font(TextRole role, Emphasis emphasis, double scale)
{
    const TextStyle style = textStyle(role);
    QFont f(style.family == TextFamily::fixed ? fixedFontFamily() : fontFamily());
    const int size = style.pixelSize > 0 ? style.pixelSize : bodyPixelSize;
    // Rounded to whole pixels and never below 8, which also keeps a zero or negative scale from
    // reaching setPixelSize(), since that needs a positive size. Headline at 1.25 gives 30;
    // finePrint at 0.5 gives 5, raised to 8.
    f.setPixelSize(std::max(8, int(std::lround(size * scale))));
    // An emphasis of strong or plain wins over the role's weight, even for a headline at 700; any
    // other value keeps it.
    int weight = style.weight;
    if (emphasis == Emphasis::strong)
        weight = strongWeight;
    else if (emphasis == Emphasis::plain)
        weight = plainWeight;
    f.setWeight(QFont::Weight(weight));
    f.setItalic(style.italic);
    // At 100 the font is left with its default spacing.
    if (style.letterSpacing != 100)
        f.setLetterSpacing(QFont::PercentageSpacing, style.letterSpacing);
    return f;
}

// Gives Roboto where it is installed, else the family of the application's default font.
// applyTheme() sets that default from this same answer, so later calls agree with it. The font
// database needs the application object, so no call may come before that exists.
QString fontFamily()
{
    // Listing the font database's families is slow, and every painted text
    // asks; the machine's fonts do not change while the till runs.
    const QString roboto = QStringLiteral("Roboto");
    // Checked once, on the first call: a Roboto added to the font database after that is not
    // noticed.
    static const bool hasRoboto = QFontDatabase::families().contains(roboto);
    return hasRoboto ? roboto : QFont().family();
}

// The platform's own fixed-width font, asked for on each call rather than kept as in fontFamily().
QString fixedFontFamily()
{
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

// Maps Qt's palette roles onto the theme's, for widgets and painting that read the palette instead
// of the style sheet. Colours are set for every state first, then the disabled state gets its own.
QPalette palette()
{
    QPalette p;
    // setColor() without a group writes the active, inactive and disabled colours at once.
    const auto set = [&p](QPalette::ColorRole qt, ColorRole role) { p.setColor(qt, color(role)); };
    set(QPalette::Window, ColorRole::background);
    set(QPalette::WindowText, ColorRole::onSurface);
    set(QPalette::Base, ColorRole::surface);
    set(QPalette::AlternateBase, ColorRole::surfaceVariant);
    set(QPalette::Text, ColorRole::onSurface);
    set(QPalette::Button, ColorRole::surfaceVariant);
    set(QPalette::ButtonText, ColorRole::onSurface);
    set(QPalette::BrightText, ColorRole::onPrimary);
    set(QPalette::Highlight, ColorRole::primary);
    set(QPalette::HighlightedText, ColorRole::onPrimary);
    set(QPalette::Link, ColorRole::primary);
    set(QPalette::LinkVisited, ColorRole::primary);
    set(QPalette::ToolTipBase, ColorRole::snackBar);
    set(QPalette::ToolTipText, ColorRole::onPrimary);
    set(QPalette::PlaceholderText, ColorRole::mutedText);
    set(QPalette::Light, ColorRole::surface);
    set(QPalette::Midlight, ColorRole::outlineVariant);
    set(QPalette::Mid, ColorRole::outline);
    set(QPalette::Dark, ColorRole::outline);
    // Has to come after the calls above, which would otherwise overwrite the disabled colours with
    // the normal ones.
    for (QPalette::ColorRole text : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, text, color(ColorRole::disabledText));
    // Only the background of a disabled selection changes; its text keeps the onPrimary colour set
    // above.
    p.setColor(QPalette::Disabled, QPalette::Highlight, color(ColorRole::primaryDisabled));
    return p;
}

// Sets up the look of the whole application; the order of the steps matters. Changing the style
// can put the palette back to default colours, so the style comes first, and the sheet is applied
// once palette and font are in place.
void applyTheme(QApplication &app)
{
    // The application takes ownership of the style object, so it is not deleted here.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setPalette(palette());
    // This local hides the font() function for the rest of the body. It carries just family and
    // size, the base for widgets that get no text role.
    QFont font(fontFamily());
    font.setPixelSize(bodyPixelSize);
    app.setFont(font);
    app.setStyleSheet(applicationStyleSheet());
    keepEscapeInPopups(app);
}

} // namespace tandivo::ui
