#pragma once

// The range filter of the accounting views: the chips "Month", "Year",
// "All time" and "Custom" (with a calendar), the chosen one on, and under
// them the label of the period shown. A press on any chip, the one that is
// on included, is told; the owner decides what is on.
//
// Parts: "rangeChips" (the chips "rangeChips_month" ...), "rangeLabel".

#include "services/accounting/accounting_views.h"

#include <QWidget>

class QLabel;

namespace tandivo::ui {
class FilterChips;
}

namespace tandivo::accounting {

class RangeBar : public QWidget
{
    Q_OBJECT
public:
    explicit RangeBar(QWidget *parent = nullptr);

    void showRange(RangeKind kind, const QString &label);
    QString label() const;

Q_SIGNALS:
    void rangePressed(RangeKind kind);

private:
    ui::FilterChips *m_chips;
    QLabel *m_label;
};

} // namespace tandivo::accounting
