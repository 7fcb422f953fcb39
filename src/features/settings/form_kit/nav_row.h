#pragma once

// A row that leads to another page: a glyph, a title with a line under it,
// and an arrow at its end. A button, so Tab reaches it and Enter opens it.

#include "shared/icons.h"

#include <QPushButton>

namespace tandivo::settings {

class NavRow : public QPushButton
{
    Q_OBJECT
public:
    NavRow(const QString &objectName, Glyph glyph, const QString &title, const QString &subtitle,
           QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

} // namespace tandivo::settings
