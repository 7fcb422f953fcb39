/*
 * Keeps a row of checkable buttons in two parallel lists, where one index stands for the same chip
 * in both. A QButtonGroup holds the exclusive mode to a single choice, and a click is announced
 * when the selection differs from the one recorded in m_last.
 */
#include "shared/ui/filter_chips.h"

#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

namespace tandivo::ui {

FilterChips::FilterChips(Mode mode, const QString &objectName, QWidget *parent)
    : QWidget(parent), m_mode(mode), m_group(new QButtonGroup(this)), m_row(new QHBoxLayout(this))
{
    setObjectName(objectName);
    m_group->setExclusive(mode == Mode::exclusive);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(8);
    m_row->addStretch(1);
}

QPushButton *FilterChips::addChip(const QString &value, const QString &label)
{
    auto *chip = new QPushButton(withoutMnemonic(label), this);
    chip->setObjectName(objectName() + QLatin1Char('_') + value);
    chip->setCheckable(true);
    chip->setFocusPolicy(Qt::TabFocus);
    setRole(chip, ButtonRole::chip);
    m_group->addButton(chip);
    // The constructor's stretch stays last: with two chips in the row count() is 3, so the third
    // goes in at 2, just before it.
    m_row->insertWidget(m_row->count() - 1, chip);
    m_values.append(value);
    m_chips.append(chip);
    if (m_mode == Mode::exclusive && m_chips.size() == 1)
        chip->setChecked(true);
    m_last = selected();
    connect(chip, &QPushButton::clicked, this, &FilterChips::clicked);
    return chip;
}

QPushButton *FilterChips::chip(const QString &value) const
{
    const qsizetype i = m_values.indexOf(value);
    return i < 0 ? nullptr : m_chips.at(i);
}

QStringList FilterChips::selected() const
{
    QStringList out;
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        if (m_chips.at(i)->isChecked())
            out.append(m_values.at(i));
    }
    return out;
}

QString FilterChips::current() const
{
    const QStringList on = selected();
    return on.isEmpty() ? QString() : on.first();
}

void FilterChips::setSelected(const QStringList &values)
{
    // Unknown values are passed over; when none is known, the chip that was on stays on.
    if (m_mode == Mode::exclusive) {
        for (const QString &v : values) {
            if (QPushButton *c = chip(v)) {
                c->setChecked(true);
                break;
            }
        }
    } else {
        for (qsizetype i = 0; i < m_chips.size(); ++i)
            m_chips.at(i)->setChecked(values.contains(m_values.at(i)));
    }
    // setChecked() emits no clicked(), so the new state is recorded here for the next click to be
    // compared with.
    m_last = selected();
}

void FilterChips::clicked()
{
    const QStringList now = selected();
    // Clicking the chip already on in an exclusive row changes nothing, so it is not announced.
    if (now == m_last)
        return;
    m_last = now;
    Q_EMIT changed(now);
}

} // namespace tandivo::ui
