/*
 * Builds a list row as a button whose content is child labels, while the button itself paints just
 * the background and a dividing line. The constructor makes every label up front and hides the
 * optional ones; the setters then fill them in and show or hide them by whether there is text.
 * Presses on the labels pass to the row, so the clicked signal of the button base is what callers
 * listen to.
 */
#include "features/purchasing/list_row.h"

#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tandivo::purchasing {

ListRow::ListRow(const QString &objectName, QWidget *parent)
    : QAbstractButton(parent), m_mark(new QLabel(this)), m_title(ui::label(QString(), ui::TextRole::rowTitle, this)),
      m_badge(ui::label(QString(), ui::TextRole::tag, this)), m_subtitle(ui::label(QString(), ui::TextRole::helper, this)),
      m_top(ui::label(QString(), ui::TextRole::amount, this)), m_bottom(ui::label(QString(), ui::TextRole::caption, this))
{
    setObjectName(objectName);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Makes the row repaint when the pointer enters or leaves, which the hover fill in paintEvent
    // relies on.
    setAttribute(Qt::WA_Hover);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(12);
    m_mark->setFixedSize(36, 36);
    m_mark->setAlignment(Qt::AlignCenter);
    m_mark->hide();
    row->addWidget(m_mark, 0, Qt::AlignVCenter);
    auto *middle = new QVBoxLayout;
    middle->setSpacing(2);
    auto *titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    m_title->setTextFormat(Qt::PlainText);
    titleLine->addWidget(m_title);
    titleLine->addWidget(m_badge);
    // Takes up the spare width after the badge, so the badge stays next to the title instead of
    // drifting to the right.
    titleLine->addStretch(1);
    m_badge->hide();
    middle->addLayout(titleLine);
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->hide();
    middle->addWidget(m_subtitle);
    // The middle column alone has a stretch factor, which pushes the trailing texts to the right
    // edge.
    row->addLayout(middle, 1);
    auto *right = new QVBoxLayout;
    right->setSpacing(2);
    for (QLabel *l : {m_top, m_bottom}) {
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->hide();
        right->addWidget(l, 0, Qt::AlignRight);
    }
    row->addLayout(right);
    // Runs once all the labels exist, as it reaches just those that are children at this moment. A
    // label added later would need the attribute set too for the row to stay one press target.
    for (QLabel *l : findChildren<QLabel *>())
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ListRow::setGlyph(Glyph glyph, ui::ColorRole colour)
{
    m_mark->setFont(icons::font(24));
    m_mark->setText(icons::text(glyph));
    ui::setTextColour(m_mark, colour);
    m_mark->show();
}

void ListRow::setLetter(const QString &letter)
{
    m_mark->setText(letter);
    ui::setTextColour(m_mark, std::nullopt);
    ui::setSurfaceRole(m_mark, ui::SurfaceRole::avatar);
    m_mark->show();
}

// The button's own text stays empty, so the title is also given as the accessible name; otherwise
// a screen reader would have no name for the row.
void ListRow::setTitle(const QString &title)
{
    m_title->setText(title);
    setAccessibleName(title);
}

void ListRow::setBadge(const QString &badge, ui::ColorRole colour)
{
    m_badge->setText(badge);
    ui::setTextColour(m_badge, colour);
    m_badge->setVisible(!badge.isEmpty());
}

// An empty text hides the label, and a hidden label takes no room in the layout, so the title then
// sits centred beside the mark.
void ListRow::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

// Each call replaces both texts. Leaving out the bottom one hides whatever an earlier call put
// there.
void ListRow::setTrailing(const QString &top, ui::TextRole topRole, const QString &bottom, ui::TextRole bottomRole)
{
    m_top->setText(top);
    ui::setTextRole(m_top, topRole);
    m_top->setVisible(!top.isEmpty());
    m_bottom->setText(bottom);
    ui::setTextRole(m_bottom, bottomRole);
    m_bottom->setVisible(!bottom.isEmpty());
}

void ListRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Pressed is tested first because a pressed row is usually hovered or focused as well, and the
    // pressed colour has to win.
    if (isDown())
        p.fillRect(rect(), ui::color(ui::ColorRole::surfacePressed));
    else if (underMouse() || hasFocus())
        p.fillRect(rect(), ui::color(ui::ColorRole::surfaceVariant));
    p.setPen(ui::color(ui::ColorRole::outlineVariant));
    p.drawLine(rect().bottomLeft(), rect().bottomRight());
}

// The button base handles Space by itself; Return and Enter are turned into a click here, and
// other keys go on to the base.
void ListRow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace tandivo::purchasing
