#pragma once

// One row of a set-up list: an icon, a title and a line under it, and the
// row's buttons at its end. A click on the row (outside its buttons) asks
// for the row's main action, as its first button does from the keyboard.

#include "shared/icons.h"
#include "shared/ui/roles.h"

#include <QFrame>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace tandivo::hotel {

class SetupRow : public QFrame
{
    Q_OBJECT
public:
    SetupRow(Glyph glyph, const QString &title, const QString &line, QWidget *parent = nullptr);

    QLabel *title() const { return m_title; }
    QLabel *line() const { return m_line; }
    // Adds a widget at the row's end, after the ones added before.
    void addTrailing(QWidget *widget);
    // An icon button at the row's end.
    QToolButton *addIconButton(const QString &objectName, Glyph glyph, const QString &tip,
                               ui::ColorRole colour);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QHBoxLayout *m_row;
    QLabel *m_title;
    QLabel *m_line;
};

// A thin line between rows.
QFrame *rowDivider(QWidget *parent = nullptr);

} // namespace tandivo::hotel
