/*
 * Shows a row of checkable buttons as one exclusive choice, inside a scroll area for when the row
 * is too wide. A segment's index in m_values and m_segments is also its id in m_group, which is
 * how a click or the checked button leads back to a value. Segments are appended and hidden but
 * not removed, so the ids stay valid. A click emits chosen, while setValue changes the choice
 * silently. StageToggle builds on this by using stage numbers as the values.
 */
#include "shared/ui/segmented_control.h"

#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace tandivo::ui {

SegmentedControl::SegmentedControl(const QString &objectName, QWidget *parent)
    : QWidget(parent), m_scroll(new QScrollArea(this)), m_row(new QWidget), m_layout(new QHBoxLayout(m_row)),
      m_group(new QButtonGroup(this))
{
    setObjectName(objectName);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // This stretch stays the last item, so spare width gathers to the right of the segments
    // instead of widening them.
    m_layout->addStretch(1);
    m_scroll->setObjectName(objectName + QStringLiteral("Scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Keeps the scroll area out of the Tab order; the segments take the focus themselves.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_row->setAutoFillBackground(false);
    m_scroll->setWidget(m_row);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { Q_EMIT chosen(m_values.at(id)); });
}

// The button belongs to m_row. Its object name joins the control's name and the value: "tabs" and
// "open" give "tabs_open". Values need to be distinct, because segment finds only the first match.
QPushButton *SegmentedControl::addSegment(const QString &value, const QString &label,
                                          std::optional<Glyph> glyph)
{
    // The kit's button shows an "&" as itself ("Offers & Vouchers").
    QPushButton *b = button(ButtonRole::text, objectName() + u'_' + value, label, m_row, glyph);
    // The segment look replaces the text role's.
    b->setProperty(kButtonRoleProperty, QVariant());
    if (glyph)
        b->setIcon(icons::icon(*glyph, 18, color(ColorRole::onSurface)));
    b->setCheckable(true);
    // Keeps a focused segment from becoming the default button of a dialog.
    b->setAutoDefault(false);
    b->installEventFilter(this);
    // The size is read before the append, so the id equals the index the value is about to get,
    // starting at 0.
    m_group->addButton(b, int(m_values.size()));
    m_values.append(value);
    m_segments.append(b);
    // Inserts just before the closing stretch: with two segments present the count is 3, and the
    // new one goes in at 2.
    m_layout->insertWidget(m_layout->count() - 1, b);
    markEnds();
    updateGeometry();
    return b;
}

void SegmentedControl::setSegmentLabel(const QString &value, const QString &label)
{
    if (QPushButton *b = segment(value)) {
        b->setText(withoutMnemonic(label));
        updateGeometry();
    }
}

QPushButton *SegmentedControl::segment(const QString &value) const
{
    const qsizetype i = m_values.indexOf(value);
    return i < 0 ? nullptr : m_segments.at(i);
}

// A hidden segment keeps its id and its check, so value still returns it if it was the chosen one.
// An unknown value changes nothing.
void SegmentedControl::setSegmentShown(const QString &value, bool shown)
{
    if (QPushButton *b = segment(value)) {
        b->setVisible(shown);
        markEnds();
        updateGeometry();
    }
}

void SegmentedControl::markEnds()
{
    QList<QPushButton *> shown;
    for (QPushButton *b : std::as_const(m_segments)) {
        // isHidden rather than isVisible: in a control not yet on screen no segment is visible,
        // though none was hidden.
        if (!b->isHidden())
            shown.append(b);
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // The application style sheet rounds the outer ends.
        const QString place = shown.size() == 1       ? QStringLiteral("only")
                              : i == 0                ? QStringLiteral("first")
                              : i == shown.size() - 1 ? QStringLiteral("last")
                                                      : QStringLiteral("middle");
        // A style sheet does not follow a changed property by itself, hence the repolish, done
        // only where the place differs. If the first of three segments is hidden, the second
        // becomes "first" and the third stays "last".
        if (shown[i]->property("segment").toString() != place) {
            shown[i]->setProperty("segment", place);
            repolish(shown[i]);
        }
    }
}

QString SegmentedControl::value() const
{
    const int id = m_group->checkedId();
    // The id is -1 while nothing is checked, which reads as an empty string.
    return id < 0 ? QString() : m_values.at(id);
}

// A value that no segment has leaves nothing checked.
void SegmentedControl::setValue(const QString &value)
{
    // An exclusive group cannot be left with nothing checked.
    m_group->setExclusive(false);
    for (qsizetype i = 0; i < m_segments.size(); ++i)
        m_segments[i]->setChecked(m_values[i] == value);
    m_group->setExclusive(true);
}

QSize SegmentedControl::sizeHint() const
{
    const QSize row = m_row->sizeHint();
    return {row.width(), row.height()};
}

QSize SegmentedControl::minimumSizeHint() const
{
    // Narrower than its segments, it scrolls.
    const QSize row = m_row->sizeHint();
    // A row of 300 px may shrink to 120, but one of 80 px stays at 80.
    return {std::min(row.width(), 120), row.height()};
}

void SegmentedControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The scroll bar goes under the segments, never over them.
    const QSize row = m_row->sizeHint();
    // A row 300 px wide and 32 high, with a bar of 10, needs 42 px at a width of 200 and 32 px
    // from 300 up.
    const int bar = width() < row.width() ? m_scroll->horizontalScrollBar()->sizeHint().height() : 0;
    // setFixedHeight can bring another resize event; the comparison ends the cycle once the height
    // fits.
    if (height() != row.height() + bar)
        setFixedHeight(row.height() + bar);
}

bool SegmentedControl::eventFilter(QObject *watched, QEvent *event)
{
    auto *b = qobject_cast<QPushButton *>(watched);
    if (b && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            // Arrows move the focus and leave the choice alone. Returning true keeps the press
            // from the button's own arrow handling.
            moveFocus(b, -1);
            return true;
        case Qt::Key_Right:
        case Qt::Key_Down:
            moveFocus(b, 1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // With autoDefault off the button would not react to Enter itself. click() takes the
            // same route as the mouse, through the group to chosen.
            b->click();
            return true;
        default:
            break;
        }
    }
    // Brings a segment reached by keyboard into view with 8 px to spare at its side; the event
    // still goes on to the button.
    if (b && event->type() == QEvent::FocusIn)
        m_scroll->ensureWidgetVisible(b, 8, 0);
    return QWidget::eventFilter(watched, event);
}

// Steps over hidden and disabled segments. At either end it gives up without wrapping round, and
// the focus stays where it was.
void SegmentedControl::moveFocus(QPushButton *from, int step)
{
    qsizetype i = m_segments.indexOf(from);
    while (true) {
        i += step;
        if (i < 0 || i >= m_segments.size())
            return;
        if (!m_segments[i]->isHidden() && m_segments[i]->isEnabled()) {
            m_segments[i]->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

StageToggle::StageToggle(const QString &objectName, const QStringList &stages, QWidget *parent)
    : SegmentedControl(objectName, parent)
{
    // The index serves as the value, so the stages "New" and "Done" get "0" and "1", which stage
    // and stageChosen turn back into numbers.
    for (qsizetype i = 0; i < stages.size(); ++i)
        addSegment(QString::number(i), stages[i]);
    // Starts on the first stage without emitting stageChosen. With no stages nothing is checked,
    // and stage returns -1.
    setValue(QStringLiteral("0"));
    connect(this, &SegmentedControl::chosen, this,
            [this](const QString &v) { Q_EMIT stageChosen(v.toInt()); });
}

int StageToggle::stage() const
{
    bool ok = false;
    const int s = value().toInt(&ok);
    // Nothing checked gives an empty value, which fails to convert and so becomes -1.
    return ok ? s : -1;
}

// A number outside the stages, such as 5 of three, clears the choice, and stage then returns -1.
void StageToggle::setStage(int stage)
{
    setValue(QString::number(stage));
}

} // namespace tandivo::ui
