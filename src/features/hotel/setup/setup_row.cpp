/*
 * Builds a clickable row from an icon, two lines of text and optional trailing buttons, plus the
 * divider drawn between rows. The text column has the stretch, so whatever is added later lines up
 * at the right end. The row turns a left release into clicked(), while its tool buttons handle
 * their own mouse events and report through their own signals.
 */
#include "features/hotel/setup/setup_row.h"

#include "shared/ui/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::hotel {

SetupRow::SetupRow(Glyph glyph, const QString &title, const QString &line, QWidget *parent)
    : QFrame(parent), m_row(new QHBoxLayout(this)),
      m_title(ui::label(title, ui::TextRole::rowTitle, this, QStringLiteral("rowTitle"))),
      m_line(ui::label(line, ui::TextRole::caption, this, QStringLiteral("rowLine")))
{
    setObjectName(QStringLiteral("setupRow"));
    setCursor(Qt::PointingHandCursor);
    m_row->setContentsMargins(8, 8, 4, 8);
    m_row->setSpacing(14);
    m_row->addWidget(icons::label(glyph, 24, ui::color(ui::ColorRole::primary), this));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Titles and lines carry names from the records; plain text keeps a name with markup
    // characters from being rendered as rich text.
    m_title->setTextFormat(Qt::PlainText);
    m_line->setTextFormat(Qt::PlainText);
    texts->addWidget(m_title);
    texts->addWidget(m_line);
    m_row->addLayout(texts, 1);
}

void SetupRow::addTrailing(QWidget *widget)
{
    widget->setParent(this);
    m_row->addWidget(widget);
}

QToolButton *SetupRow::addIconButton(const QString &objectName, Glyph glyph, const QString &tip,
                                     ui::ColorRole colour)
{
    auto *b = new QToolButton(this);
    b->setObjectName(objectName);
    b->setIcon(icons::icon(glyph, 22, ui::color(colour)));
    b->setIconSize(QSize(22, 22));
    b->setToolTip(tip);
    // The button shows only an icon, so the tip also serves as its name for screen readers.
    b->setAccessibleName(tip);
    b->setAutoRaise(true);
    // Without its own cursor the button would inherit the row's pointing hand.
    b->setCursor(Qt::ArrowCursor);
    m_row->addWidget(b);
    return b;
}

void SetupRow::mouseReleaseEvent(QMouseEvent *event)
{
    // The widget that took the press also gets the release, even outside its bounds, so the rect
    // test lets the user cancel by dragging off the row. The base call below still uses this row
    // after the signal: a receiver that rebuilds the list must not delete it on the spot, which is
    // why SectionList::clear() defers deletion.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QFrame::mouseReleaseEvent(event);
}

QFrame *rowDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QStringLiteral("divider"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

} // namespace tandivo::hotel
