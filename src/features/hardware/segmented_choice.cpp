/*
 * Shows a list of segments as checkable buttons in an exclusive group. A segment's index in
 * m_segments is also its button's id in the group, which is how a click, value() and setValue()
 * get from a button to its value and back.
 */
#include "features/hardware/segmented_choice.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

namespace tandivo::hardware {

SegmentedChoice::SegmentedChoice(QList<Segment> segments, QWidget *parent)
    : QWidget(parent), m_segments(std::move(segments)), m_group(new QButtonGroup(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        auto *button = new QPushButton(m_segments[i].label, this);
        button->setCheckable(true);
        // The application style sheet rounds the outer ends.
        button->setProperty("segment", i == 0                       ? QStringLiteral("first")
                                       : i == m_segments.size() - 1 ? QStringLiteral("last")
                                                                    : QStringLiteral("middle"));
        button->setProperty("value", m_segments[i].value);
        // The id must be the list index: ids the group hands out by itself are negative and could
        // not index m_segments.
        m_group->addButton(button, int(i));
        layout->addWidget(button);
    }
    layout->addStretch();
    // idClicked comes from clicks, not from setChecked(), which keeps setValue() silent.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { Q_EMIT chosen(m_segments[id].value); });
}

QString SegmentedChoice::value() const
{
    const int id = m_group->checkedId();
    return id < 0 ? QString() : m_segments[id].value;
}

void SegmentedChoice::setValue(const QString &value)
{
    // An exclusive group cannot be left with nothing checked.
    m_group->setExclusive(false);
    // Every button is set one way or the other, so an unknown value unchecks them all and
    // checkedId() becomes -1.
    for (qsizetype i = 0; i < m_segments.size(); ++i)
        m_group->button(int(i))->setChecked(m_segments[i].value == value);
    m_group->setExclusive(true);
}

} // namespace tandivo::hardware
