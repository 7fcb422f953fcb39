#include "features/hardware/segmented_choice.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

namespace tandivo::hardware {

namespace {

const QString kStyle = QStringLiteral(
    "QPushButton { border: 1px solid #7A757F; padding: 6px 14px; background: white; color: #1D1B20;"
    " border-radius: 0; }"
    "QPushButton:checked { background: #F0DBEA; }"
    "QPushButton#first { border-top-left-radius: 16px; border-bottom-left-radius: 16px; }"
    "QPushButton#last { border-top-right-radius: 16px; border-bottom-right-radius: 16px; }");

} // namespace

SegmentedChoice::SegmentedChoice(QList<Segment> segments, QWidget *parent)
    : QWidget(parent), m_segments(std::move(segments)), m_group(new QButtonGroup(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        auto *button = new QPushButton(m_segments[i].label, this);
        button->setCheckable(true);
        button->setObjectName(i == 0                       ? QStringLiteral("first")
                              : i == m_segments.size() - 1 ? QStringLiteral("last")
                                                           : QString());
        button->setProperty("value", m_segments[i].value);
        button->setStyleSheet(kStyle);
        m_group->addButton(button, int(i));
        layout->addWidget(button);
    }
    layout->addStretch();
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
    for (qsizetype i = 0; i < m_segments.size(); ++i)
        m_group->button(int(i))->setChecked(m_segments[i].value == value);
    m_group->setExclusive(true);
}

} // namespace tandivo::hardware
