#pragma once

// The one source of colours, type styles and the application's look. Screens
// name roles, never colour literals or style sheets of their own:
//
//     ui::applyTheme(app);                               // once, in main()
//     QColor red = ui::color(ui::ColorRole::error);      // for painting
//     ui::setTextRole(label, ui::TextRole::caption);     // roles.h, for widgets
//     painter->setFont(ui::font(ui::TextRole::rowTitle)); // for painting text
//     QFont badge = ui::font(ui::TextRole::tag, ui::Emphasis::strong, 1.25); // a tile grown by a quarter
//
// The application style sheet (style_sheet.h) is built from these roles and
// styles widgets by class, object name and the role properties of roles.h.

#include <QColor>
#include <QFont>
#include <QString>

class QApplication;
class QPalette;

namespace tandivo::ui {

enum class ColorRole {
    primary, // the seed colour #714B67
    onPrimary,
    primaryContainer,
    onPrimaryContainer,
    primaryDisabled,
    background, // the window behind pages
    surface,    // fields, lists, dialogs
    onSurface,
    surfaceVariant, // cards, table headers
    onSurfaceVariant,
    surfacePressed,
    outline,
    outlineVariant,
    mutedText,
    disabledText,
    faintText,
    error,
    onError,
    errorContainer,
    onErrorContainer,
    success,
    successContainer,
    warning,
    warningContainer,
    onWarningContainer, // text on warningContainer, dark enough to read (4.5:1)
    info,
    infoContainer,
    appBar,
    onAppBar,
    appBarHover,   // an app-bar button under the pointer: a light veil over the bar
    appBarPressed, // and held down
    offlineBar,
    snackBar,
    scrim,
    dragHandle,
    occupied, // a table with a running order (orange)
    online,   // orders from the website (indigo)
    // Tables and charts of figures.
    accentTint,     // a table's header row: the primary colour, faint
    totalsTint,     // a table's totals row: a little stronger
    chartHighlight, // the one bar a chart singles out (coral)
    chartNegative,  // a bar below zero
    chartGrid,      // a chart's grid lines
    chartTrack,     // the track behind a ranked bar
    // A hotel's room board.
    roomOccupied,   // a room with a guest in it (indigo)
    roomDirty,      // a vacant room that needs cleaning (amber)
    roomOutOfOrder, // a room not to be let (grey)
    // The kitchen display: a dark screen for a monitor by the pass.
    kitchenBackground,
    kitchenCard,
    onKitchen,
    onKitchenMuted, // secondary texts on it
    // A quiet teal band for figures of the day (production's output and cost).
    teal,
    tealContainer,
};

// The colours of a chart's series or sections, in order; the index wraps
// after ten.
QColor seriesColor(int index);
inline constexpr int seriesColorCount = 10;

// The accents of key-figure tiles, each a colour of its own (a tile's badge).
enum class Hue { green, teal, deepPurple, indigo, blue, orange, brown, red };
QColor hueColor(Hue hue);

QColor color(ColorRole role);
// The colour as style sheets write it: "#714b67", or "rgba(r, g, b, a)".
QString colorName(ColorRole role);
// The role's name in style sheet templates ("primary", "onSurface").
QString roleName(ColorRole role);

enum class TextRole {
    headline, // the big title of a sign-in or empty page
    title,    // sections, sheets, dialogs
    subtitle, // a muted line under a headline
    body,
    label,   // the caption above a field
    caption, // small texts
    helper,  // a muted hint under a field
    error,
    success,
    warning,
    finePrint, // the build stamp
    figure,    // a big amount: the total to pay, a summary's figure
    amount,    // the total at the end of a row
    rowTitle,  // the first line of a painted row or tile
    tag,       // a badge or tag on a row ("PAID")
    counter,   // the number in a count badge
    chip,      // the text of a small chip
    mono,      // fixed-width text: a receipt, a delivery note
    code,      // codes to be written down, large and spaced
    note,      // a small aside in italics
    pointer,   // a small line in the information colour: where to go next
    overline,  // a small spaced heading in capitals over a group of rows
};

enum class TextFamily { app, fixed };

struct TextStyle
{
    int pixelSize; // 0: the application's size
    int weight;    // CSS weight: 400 normal, 600 semi-bold, 700 bold
    ColorRole color;
    bool italic = false;
    TextFamily family = TextFamily::app;
    int letterSpacing = 100; // per cent of the normal spacing
};
TextStyle textStyle(TextRole role);
QString roleName(TextRole role);

inline constexpr int appBarHeight = 48;
inline constexpr int bodyPixelSize = 14;
// The weight of emphasised text, in any role.
inline constexpr int strongWeight = 700;
inline constexpr int plainWeight = 400;

// How a role's text is weighted where it is used: as the role says, bold
// (a chosen row, a total), or plain.
enum class Emphasis { asRole, strong, plain };

// The font of a role for painting: family, pixel size, weight, italics and
// spacing as the role says, its size times `scale` (tiles that grow with
// their cell), never below 8 px.
QFont font(TextRole role, Emphasis emphasis = Emphasis::asRole, double scale = 1.0);

// "Roboto" when it is installed, else the platform's default family.
QString fontFamily();
// The system's fixed-width family.
QString fixedFontFamily();

// The palette the roles give for Fusion.
QPalette palette();

// Fusion, the palette, Roboto and the application style sheet, for the
// whole application; Escape closes an open pop-up only (popup_escape.h).
void applyTheme(QApplication &app);

} // namespace tandivo::ui
