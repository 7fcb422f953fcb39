#pragma once

// Widgets of one height side by side, as many to a row as the width allows
// with none wider than `maxWidth`, all of one width, wrapping to further
// rows; the grid grows in height to hold them (put it in a scroll area or a
// column). The hotel home's tiles and the desk's figures.

#include <QList>
#include <QWidget>

namespace tandivo::hotel {

class WrapGrid : public QWidget
{
    Q_OBJECT
public:
    struct Measures
    {
        int maxWidth;
        int height;
        int gap;
    };

    explicit WrapGrid(Measures measures, QWidget *parent = nullptr);

    void addWidget(QWidget *widget);
    // Removes and deletes every widget.
    void clear();
    const QList<QWidget *> &widgets() const { return m_widgets; }

    // How many to a row at `width`.
    int columnsFor(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    Measures m_measures;
    QList<QWidget *> m_widgets;
};

} // namespace tandivo::hotel
