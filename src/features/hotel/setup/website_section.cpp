#include "features/hotel/setup/website_section.h"

#include "shared/empty_state.h"

#include <QCoreApplication>

namespace tandivo::hotel {

QWidget *makeWebsiteSection(AppScope &, QWidget *parent)
{
    // Until the editor comes, the section says what it will hold.
    auto *state =
        new EmptyState(Glyph::language, QCoreApplication::translate("HotelManager", "Booking website"),
                       QCoreApplication::translate(
                           "HotelManager", "The booking website editor is not available in this version."),
                       std::nullopt, {}, parent);
    state->setObjectName(QStringLiteral("websiteSection"));
    return state;
}

} // namespace tandivo::hotel
