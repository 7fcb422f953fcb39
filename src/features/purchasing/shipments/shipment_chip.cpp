/*
 * Shows a status code on a label: its look gives the word and a colour tone, and chipTone turns
 * that tone into one the chip styling knows.
 */
#include "features/purchasing/shipments/shipment_chip.h"

#include <QLabel>

namespace tandivo::purchasing {

std::optional<ui::Tone> chipTone(StatusTone tone)
{
    switch (tone) {
    case StatusTone::blue:
        return ui::Tone::info;
    case StatusTone::orange:
        return ui::Tone::warning;
    case StatusTone::green:
        return ui::Tone::success;
    case StatusTone::red:
        return ui::Tone::error;
    // Both greys have no tone of their own, so the caller gets nullopt.
    case StatusTone::blueGrey:
    case StatusTone::grey:
        break;
    }
    return std::nullopt;
}

void showShipmentChip(QLabel *chip, const QString &status)
{
    const ShipmentStatusLook look = shipmentStatusLook(status);
    chip->setTextFormat(Qt::PlainText);
    chip->setText(look.word);
    ui::setChip(chip, chipTone(look.tone));
    chip->setProperty("statusCode", status);
    chip->show();
}

} // namespace tandivo::purchasing
