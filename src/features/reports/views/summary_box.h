#pragma once

// A summary block as a bordered box of lines: each row's label at the left,
// taking the free width, its value at the right in bold; lines alternately
// shaded. A row with fewer than two cells shows an empty value. Painted.

#include <QList>
#include <QString>
#include <QWidget>

#include <utility>

namespace tandivo::reports {

class SummaryBox : public QWidget
{
    Q_OBJECT
public:
    using Line = std::pair<QString, QString>;

    SummaryBox(const QString &objectName, QList<Line> lines, QWidget *parent = nullptr);

    const QList<Line> &lines() const { return m_lines; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int lineHeight() const;

    QList<Line> m_lines;
};

} // namespace tandivo::reports
