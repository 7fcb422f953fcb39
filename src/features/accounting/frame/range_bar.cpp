/*
 * Builds one chip for each range kind and passes every press on as a signal, without changing the
 * label or keeping a choice of its own. The owner answers by calling showRange, which sets the
 * chip and the label together.
 */
#include "features/accounting/frame/range_bar.h"

#include "shared/icons.h"
#include "shared/ui/filter_chips.h"
#include "shared/ui/labels.h"
#include "shared/ui/theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::accounting {

RangeBar::RangeBar(QWidget *parent)
    : QWidget(parent),
      m_chips(new ui::FilterChips(ui::FilterChips::Mode::exclusive, QStringLiteral("rangeChips"), this))
{
    setObjectName(QStringLiteral("rangeBar"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 4);
    column->setSpacing(6);
    for (RangeKind kind : allRangeKinds()) {
        QPushButton *chip = m_chips->addChip(rangeKey(kind), rangeChipLabel(kind));
        if (kind == RangeKind::custom)
            chip->setIcon(icons::icon(Glyph::dateRange, 16, ui::color(ui::ColorRole::onSurfaceVariant)));
        // The kind is captured by value because the loop variable is gone by the time a chip is
        // pressed.
        connect(chip, &QPushButton::clicked, this, [this, kind] { Q_EMIT rangePressed(kind); });
    }
    column->addWidget(m_chips);
    // The label stays empty until the first showRange.
    m_label = ui::label(QString(), ui::TextRole::caption, this, QStringLiteral("rangeLabel"));
    column->addWidget(m_label);
}

void RangeBar::showRange(RangeKind kind, const QString &label)
{
    // rangeKey also named the chip when it was added, so the same key finds it here.
    m_chips->setSelected({rangeKey(kind)});
    m_label->setText(label);
}

QString RangeBar::label() const
{
    return m_label->text();
}

} // namespace tandivo::accounting
