#pragma once

// The status label of a shipment: the status's word in a chip of its tone
// (the theme's chip surface, readable on the title bar as in the list); a
// code not known shows itself in a neutral chip.
//
//     showShipmentChip(m_chip, shipment.status);

#include "services/purchasing/shipment_record.h"
#include "shared/ui/roles.h"

#include <optional>

class QLabel;

namespace tandivo::purchasing {

std::optional<ui::Tone> chipTone(StatusTone tone);
void showShipmentChip(QLabel *chip, const QString &status);

} // namespace tandivo::purchasing
