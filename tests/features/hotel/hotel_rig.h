#pragma once

// The front desk on the in-process stand-in: a signed-in user (role, owner
// flag and position as the test says), the hotel's endpoints on a HotelDesk
// holding the fixture below, the business in euros (so that the hotel's
// amounts show the business's code, not a fixed one) and the hotel's pages
// registered.

#include "features/hotel/desk/hotel_screen.h"
#include "features/hotel/hotel_routes.h"

#include "services/settings/settings_provider.h"
#include "shared/bottom_sheet.h"

#include "desk_first.h"
#include "hotel_desk.h"
#include "signed_in_rig.h"

#include <QLabel>
#include <QListView>
#include <QTest>

#include <optional>

namespace tandivo::test {

// Seven rooms: occupied and dirty (its booking listed), clean, inspected,
// dirty, out of order, without a status, and occupied by a booking the
// reservations do not list. One arrival; one departure that paid more than
// its total.
inline const std::string kHotelDesk = R"({"rooms":[
 {"id":"r101","number":"101","floor":"1","housekeeping":"DIRTY","roomType":{"id":"rt-std","name":"Standard"},
  "occupant":{"reservationId":"res-1","guestName":"Kwame Mensah"}},
 {"id":"r102","number":"102","floor":"1","housekeeping":"CLEAN","roomType":{"id":"rt-std","name":"Standard"},"occupant":null},
 {"id":"r103","number":"103","floor":"1","housekeeping":"INSPECTED","roomType":{"id":"rt-std","name":"Standard"}},
 {"id":"r104","number":"104","floor":"1","housekeeping":"DIRTY","roomType":{"id":"rt-std","name":"Standard"}},
 {"id":"r105","number":"105","floor":"1","housekeeping":"OUT_OF_ORDER","roomType":{"id":"rt-dlx","name":"Deluxe"}},
 {"id":"r106","number":"106","floor":"1","roomType":{"id":"rt-dlx","name":"Deluxe"}},
 {"id":"r107","number":"107","floor":"1","housekeeping":"CLEAN","roomType":{"id":"rt-dlx","name":"Deluxe"},
  "occupant":{"reservationId":"res-404","guestName":"Nobody Listed"}}],
 "arrivals":[{"id":"res-2","resNo":"RES-2","guestName":"Yaa Asantewaa","status":"CONFIRMED","roomTypeId":"rt-std",
  "roomType":{"name":"Standard"},"checkIn":"2026-03-05T14:00:00Z","checkOut":"2026-03-07T11:00:00Z","nights":2,
  "rate":350,"total":700,"amountPaid":0,"doorPasscode":null}],
 "departures":[{"id":"res-1","resNo":"RES-1","guestName":"Kwame Mensah","status":"CHECKED_IN","roomTypeId":"rt-std",
  "roomType":{"name":"Standard"},"roomId":"r101","room":{"id":"r101","number":"101"},
  "checkIn":"2026-03-03T14:00:00Z","checkOut":"2026-03-05T11:00:00Z","nights":2,"rate":150,"total":300,
  "amountPaid":320,"doorPasscode":"482913"}],
 "inHouseCount":2,"stats":{"occupancyPct":28.6,"adr":225,"revpar":64.29}})";

inline const std::string kHotelReservations = R"([
 {"id":"res-1","resNo":"RES-1","guestName":"Kwame Mensah","status":"CHECKED_IN","roomTypeId":"rt-std",
  "roomType":{"name":"Standard"},"roomId":"r101","room":{"id":"r101","number":"101"},
  "checkIn":"2026-03-03T14:00:00Z","checkOut":"2026-03-05T11:00:00Z","nights":2,"rate":150,"total":300,
  "amountPaid":320,"doorPasscode":"482913"},
 {"id":"res-2","resNo":"RES-2","guestName":"Yaa Asantewaa","status":"CONFIRMED","roomTypeId":"rt-std",
  "roomType":{"name":"Standard"},"checkIn":"2026-03-05T14:00:00Z","checkOut":"2026-03-07T11:00:00Z","nights":2,
  "rate":350,"total":700,"amountPaid":500,"doorPasscode":null},
 {"id":"res-3","resNo":"RES-3","guestName":"Daniel Osei","status":"CHECKED_OUT","roomTypeId":"rt-dlx",
  "roomType":{"name":"Deluxe"},"checkIn":"2026-02-01T14:00:00Z","checkOut":"2026-02-03T11:00:00Z","nights":"2",
  "rate":"550","total":"1100","amountPaid":"1099.991"},
 {"id":"res-4","resNo":"RES-4","guestName":"Samuel Tetteh","status":"CANCELLED","roomTypeId":"rt-dlx",
  "roomType":{"name":"Deluxe"},"checkIn":"2026-02-10T14:00:00Z","checkOut":"2026-02-11T11:00:00Z","nights":1,
  "rate":550,"total":550,"amountPaid":0}])";

inline const std::string kHotelRoomTypes =
    R"([{"id":"rt-std","name":"Standard","baseRate":350},{"id":"rt-dlx","name":"Deluxe","baseRate":"550"}])";

// Who is signed in.
struct HotelUser
{
    QString role = QStringLiteral("MANAGER");
    bool owner = false;
    QString position;
};

struct HotelRig : DeskFirst<HotelDesk>, SignedInRig
{
    explicit HotelRig(HotelUser who = HotelUser{}) : SignedInRig(who.role)
    {
        prefs.setValue(QStringLiteral("isOwner"), who.owner);
        if (!who.position.isEmpty())
            prefs.setValue(QStringLiteral("position"), who.position);
        wait(session.restore());
        desk.install(server);
        desk.setFrontDesk(kHotelDesk);
        desk.setReservations(kHotelReservations);
        desk.setRoomTypes(kHotelRoomTypes);
        server.reply("GET", "/settings", Reply::json(R"({"currency":"EUR","shopName":"Labadi Lodge"})"));
        wait(scope.settings().load());
        hotel::registerHotelRoutes(routes());
    }

    // The front desk, shown once its three reads came.
    hotel::HotelScreen *openDesk(bool housekeepingOnly = false)
    {
        auto *screen = open<hotel::HotelScreen>(housekeepingOnly);
        loaded(screen);
        return screen;
    }
    static void loaded(hotel::HotelScreen *screen)
    {
        auto *content = screen->findChild<QWidget *>(QStringLiteral("hotelContent"));
        if (!QTest::qWaitFor([content] { return content->isVisible(); }, 10000))
            qFatal("HotelRig: the front desk did not load");
    }

    BottomSheet *sheet() const { return BottomSheet::current(navigator.top()); }
    // The text of a visible label of that name on the page on top.
    QString shownText(const char *name) const
    {
        for (QLabel *l : navigator.top()->findChildren<QLabel *>(QLatin1String(name)))
            if (l->isVisibleTo(navigator.top()))
                return l->text();
        return QString();
    }
    // Clicks a row of a list at a point of its row (its centre by default).
    static void clickRow(QListView *list, int row, std::optional<QPoint> at = std::nullopt)
    {
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.value_or(rect.center()));
    }
};

} // namespace tandivo::test
