#pragma once

#include <QColor>
#include <QString>

class QApplication;
class QWidget;

namespace tandivo {

// The root theme: Fusion with a palette from the seed colour, a purple app bar
// 48 px high with white text.
namespace theme {
inline const QColor seed{0x71, 0x4B, 0x67};
inline constexpr int appBarHeight = 48;

void applyRootTheme(QApplication &app);
QString rootStyleSheet();
} // namespace theme

// The till's theme: the root theme plus Roboto and raised cards with a 4 px margin.
enum class PosThemeStyle { purple };

namespace AppTheme {
// Applies the till theme to a page and its children.
void light(QWidget *page);
} // namespace AppTheme

} // namespace tandivo
