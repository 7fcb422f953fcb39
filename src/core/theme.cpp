/*
 * Gives the whole application its style, palette and style sheet in applyRootTheme, while light
 * adds a font and card frames to a single page on top of that.
 */
#include "core/theme.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace tandivo {

namespace theme {

// Rules match by object name (appBar) or by the dynamic property filled, so a widget gets them
// only once it carries these. The 48px and #714B67 repeat appBarHeight and seed as text: change
// them together.
QString rootStyleSheet()
{
    return QStringLiteral(
        "QWidget#appBar { background: #714B67; min-height: 48px; max-height: 48px; }"
        "QWidget#appBar QLabel, QWidget#appBar QToolButton { color: white; }"
        "QLabel#appBarTitle { font-size: 18px; }"
        "QPushButton { padding: 6px 14px; }"
        "QPushButton[filled=\"true\"] { background: #714B67; color: white; border: none; border-radius: 20px;"
        " padding: 10px 24px; }"
        "QPushButton[filled=\"true\"]:disabled { background: #B9A5B3; }"
        "QPushButton:flat { color: #714B67; border: none; }"
        "QPushButton:flat:disabled { color: #9E9E9E; }");
}

void applyRootTheme(QApplication &app)
{
    // The style goes first, since the palette below starts from its standard one; the application
    // takes ownership of it.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette p = app.style()->standardPalette();
    p.setColor(QPalette::Highlight, seed);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, seed);
    p.setColor(QPalette::Window, QColor(0xFF, 0xF7, 0xFB));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Button, QColor(0xF3, 0xEC, 0xF1));
    app.setPalette(p);
    app.setStyleSheet(rootStyleSheet());
}

} // namespace theme

namespace AppTheme {

void light(QWidget *page)
{
    QFont f = page->font();
    f.setFamily(QStringLiteral("Roboto"));
    page->setFont(f);
    // Appended, so that rules the page already has stay; each further call adds the card rule
    // again.
    page->setStyleSheet(page->styleSheet() +
                        QStringLiteral("QFrame[card=\"true\"] { background: white; border: 1px solid #E0D6DD;"
                                       " border-radius: 8px; margin: 4px; }"));
}

} // namespace AppTheme

} // namespace tandivo
