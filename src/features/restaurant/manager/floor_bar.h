#pragma once

// The row over the tables: one chip per floor, its name and its number of
// tables ("Main  (5)"), the chosen floor's chip on; then "Add floor" and,
// with a floor chosen, "Rename floor" and "Delete floor". Scrolls sideways
// when the floors do not fit.

#include "services/restaurant/dining_floor.h"

#include <QWidget>

#include <optional>

class QHBoxLayout;
class QToolButton;

namespace tandivo::ui {
class FilterChips;
}

namespace tandivo::restaurant {

class FloorBar : public QWidget
{
    Q_OBJECT
public:
    explicit FloorBar(QWidget *parent = nullptr);

    void setFloors(const QList<DiningFloor> &floors, const std::optional<QString> &selected);

    // "Main  (5)".
    static QString chipLabel(const DiningFloor &floor);

Q_SIGNALS:
    void floorChosen(const QString &id);
    void addAsked();
    void renameAsked();
    void deleteAsked();

private:
    QHBoxLayout *m_row;
    ui::FilterChips *m_chips = nullptr;
    QToolButton *m_rename;
    QToolButton *m_delete;
};

} // namespace tandivo::restaurant
