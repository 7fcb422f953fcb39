#pragma once

// The status label of a shipment: the status's word, bold, in its colour on
// a rounded background of the same colour (14% on the shipment screen, 12%
// in the list); a code not known shows itself in grey.
//
//     showShipmentChip(m_chip, shipment.status, ChipSize::title);

#include "services/purchasing/shipment_record.h"
#include "shared/ui/theme.h"

class QLabel;

namespace tandivo::purchasing {

enum class ChipSize { title, row };

ui::ColorRole toneColour(StatusTone tone);
void showShipmentChip(QLabel *chip, const QString &status, ChipSize size);

} // namespace tandivo::purchasing
