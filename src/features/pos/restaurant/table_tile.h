#pragma once

// One table as a square tile: its name in bold, and under it the seats ("4p")
// when it is free, or the running order's amount rounded to a whole number
// ("GHS 120") when it is occupied, over "in kitchen" while the kitchen has a
// ticket of it not served. Occupied tiles are
// orange with a border twice as thick; a round table's tile is round. The
// current table's tile is filled with its colour, its texts white. Clicked
// by mouse, Space or Enter.

#include "services/restaurant/dining_floor.h"

#include <QAbstractButton>

#include <optional>

namespace tandivo::pos {

class TableTile : public QAbstractButton
{
    Q_OBJECT
public:
    // `amount`: the waiting order's text ("GHS 120") when the table is
    // occupied; `inKitchen`: a ticket of it is not served yet.
    TableTile(const DiningTable &table, std::optional<QString> amount, bool inKitchen, bool current, int side,
              QWidget *parent = nullptr);

    const DiningTable &table() const { return m_table; }
    bool occupied() const { return m_amount.has_value(); }
    // The texts under the name, as shown.
    QStringList lines() const;

    QSize sizeHint() const override { return {m_side, m_side}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    DiningTable m_table;
    std::optional<QString> m_amount;
    bool m_inKitchen;
    bool m_current;
    int m_side;
};

// "GHS 120": the currency code and the total rounded to a whole number.
QString tableAmountText(const QString &currency, double total);

} // namespace tandivo::pos
