#pragma once

#include "shared/icons.h"

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace tandivo {

// The purple bar at the top of a page: an optional back button, the title,
// and action buttons at the right end.
class AppBar : public QWidget
{
    Q_OBJECT
public:
    explicit AppBar(const QString &title, QWidget *parent = nullptr);

    // A back button at the left that pops the page from its navigator.
    QToolButton *addBackButton();
    QToolButton *addAction(Glyph glyph, const QString &objectName, const QString &toolTip = QString());
    // An action button before the title (a drawer's menu button).
    QToolButton *addLeadingAction(Glyph glyph, const QString &objectName, const QString &toolTip = QString());
    void setTitle(const QString &title);

private:
    QToolButton *makeAction(Glyph glyph, const QString &objectName, const QString &toolTip);

    QHBoxLayout *m_layout;
    QLabel *m_title;
};

} // namespace tandivo
