#pragma once

// The one source of colours, type styles and the application's look. Screens
// name roles, never colour literals or style sheets of their own:
//
//     ui::applyTheme(app);                               // once, in main()
//     QColor red = ui::color(ui::ColorRole::error);      // for painting
//     ui::setTextRole(label, ui::TextRole::caption);     // roles.h, for widgets
//
// The application style sheet (style_sheet.h) is built from these roles and
// styles widgets by class, object name and the role properties of roles.h.

#include <QColor>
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
    info,
    infoContainer,
    appBar,
    onAppBar,
    offlineBar,
    snackBar,
    scrim,
    dragHandle,
    occupied, // a table with a running order (orange)
    online,   // orders from the website (indigo)
};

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
};

struct TextStyle
{
    int pixelSize; // 0: the application's size
    int weight;    // CSS weight: 400 normal, 600 semi-bold, 700 bold
    ColorRole color;
};
TextStyle textStyle(TextRole role);
QString roleName(TextRole role);

inline constexpr int appBarHeight = 48;
inline constexpr int bodyPixelSize = 14;

// "Roboto" when it is installed, else the platform's default family.
QString fontFamily();

// The palette the roles give for Fusion.
QPalette palette();

// Fusion, the palette, Roboto and the application style sheet, for the
// whole application.
void applyTheme(QApplication &app);

} // namespace tandivo::ui
