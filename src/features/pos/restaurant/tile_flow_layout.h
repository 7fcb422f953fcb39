#pragma once

// Lays its widgets out left to right at their size hints and wraps them onto
// the next row when the width runs out, `spacing` apart both ways (the
// tables of a floor).

#include <QLayout>
#include <QList>

namespace tandivo::pos {

class TileFlowLayout : public QLayout
{
public:
    explicit TileFlowLayout(int spacing, QWidget *parent = nullptr);
    ~TileFlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    int arrange(const QRect &rect, bool place) const;

    QList<QLayoutItem *> m_items;
    int m_gap;
};

} // namespace tandivo::pos
