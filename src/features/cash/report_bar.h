#pragma once

// The thin bar under a category of the cash report: a light grey track with
// rounded ends, filled to a share of the longest category, green or red.

#include <QWidget>

namespace tandivo::cash {

class ReportBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double fill READ fill CONSTANT)
    Q_PROPERTY(bool red READ red CONSTANT)
public:
    ReportBar(double fill, bool red, QWidget *parent = nullptr);
    double fill() const { return m_fill; }
    bool red() const { return m_red; }
    QSize sizeHint() const override { return {120, 8}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_fill;
    bool m_red;
};

} // namespace tandivo::cash
