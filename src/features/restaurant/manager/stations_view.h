#pragma once

// "Stations & Printers": the preparation stations (the kitchen, the bar),
// one card each with its printer's address or "No printer — shows on
// Kitchen Display only", an edit and a delete button, and "Add station".

#include "services/restaurant/floor_plan.h"

#include <QList>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace tandivo::restaurant {

class StationsView : public QWidget
{
    Q_OBJECT
public:
    explicit StationsView(QWidget *parent = nullptr);

    void setStations(const QList<PrepStation> &stations);

    // "Printer 10.0.0.7:9100", or that it has none.
    static QString printerLine(const PrepStation &station);

Q_SIGNALS:
    // None: a new station.
    void editAsked(const std::optional<PrepStation> &station);
    void deleteAsked(const PrepStation &station);

private:
    QWidget *card(const PrepStation &station);

    QVBoxLayout *m_cards;
    QList<QWidget *> m_shown;
};

} // namespace tandivo::restaurant
