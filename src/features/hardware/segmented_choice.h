#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QButtonGroup;

namespace tandivo::hardware {

// A row of joined buttons of which one is selected, without a check mark.
class SegmentedChoice : public QWidget
{
    Q_OBJECT

public:
    struct Segment
    {
        QString value;
        QString label;
    };

    explicit SegmentedChoice(QList<Segment> segments, QWidget *parent = nullptr);

    // The selected value; empty when none is.
    QString value() const;
    // Selects the segment of `value`; none when no segment has it. Emits nothing.
    void setValue(const QString &value);

Q_SIGNALS:
    // The user chose a segment.
    void chosen(const QString &value);

private:
    QList<Segment> m_segments;
    QButtonGroup *m_group;
};

} // namespace tandivo::hardware
