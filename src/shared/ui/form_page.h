#pragma once

// The frame of a form page: the app bar with a back button, and under it a
// scrollable column of limited width, centred, that the form fills.
//
//     FormPageParts parts = ui::layoutFormPage(this, tr("New customer"), 520);
//     parts.column->addWidget(m_name);
//     parts.bar->addAction(Glyph::check, QStringLiteral("save"), tr("Save"));
//
//     QVBoxLayout *column = ui::centredColumn(this, 360);   // a page without app bar

#include <QString>

class QVBoxLayout;
class QWidget;

namespace tandivo {
class AppBar;
}

namespace tandivo::ui {

struct FormPageParts
{
    AppBar *bar;
    QVBoxLayout *column;
};

// Lays out `page` (which must have no layout yet).
FormPageParts layoutFormPage(QWidget *page, const QString &title, int maxWidth);

// A column of at most `maxWidth`, centred both ways in `page` (which must
// have no layout yet), as the sign-in page has; returns its layout. Centred
// by stretches, not by Qt::AlignHCenter: an aligned column gets a height
// worked out for another width, and its wrapping labels then squeeze the fields.
QVBoxLayout *centredColumn(QWidget *page, int maxWidth);

} // namespace tandivo::ui
