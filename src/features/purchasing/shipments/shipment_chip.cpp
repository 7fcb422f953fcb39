#include "features/purchasing/shipments/shipment_chip.h"

#include <QLabel>

namespace tandivo::purchasing {

ui::ColorRole toneColour(StatusTone tone)
{
    switch (tone) {
    case StatusTone::blueGrey:
        return ui::ColorRole::onSurfaceVariant;
    case StatusTone::blue:
        return ui::ColorRole::info;
    case StatusTone::orange:
        return ui::ColorRole::warning;
    case StatusTone::green:
        return ui::ColorRole::success;
    case StatusTone::red:
        return ui::ColorRole::error;
    case StatusTone::grey:
        break;
    }
    return ui::ColorRole::mutedText;
}

void showShipmentChip(QLabel *chip, const QString &status, ChipSize size)
{
    const ShipmentStatusLook look = shipmentStatusLook(status);
    const QColor colour = ui::color(toneColour(look.tone));
    const bool title = size == ChipSize::title;
    chip->setTextFormat(Qt::PlainText);
    chip->setText(look.word);
    chip->setStyleSheet(QStringLiteral("color: %1; background: rgba(%2, %3, %4, %5); font-weight: 700; "
                                       "border-radius: %6px; padding: %7px %8px; font-size: %9px;")
                            .arg(colour.name())
                            .arg(colour.red())
                            .arg(colour.green())
                            .arg(colour.blue())
                            .arg(title ? 0.14 : 0.12)
                            .arg(title ? 10 : 8)
                            .arg(title ? 3 : 1)
                            .arg(title ? 10 : 7)
                            .arg(title ? 13 : 11));
    chip->setProperty("statusCode", status);
    chip->show();
}

} // namespace tandivo::purchasing
