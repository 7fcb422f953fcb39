#pragma once

// A rentals screen under test: a business in "GHS" with three rentable items
// in the local catalogue (one without a daily price) and one that is not
// rented out, and two customers.

#include "features/rentals/rental_screen.h"

#include "screen_rig.h"
#include "standin_server.h"
#include "task_wait.h"

#include "shared/snack_bar.h"
#include "shared/ui/theme.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace tandivo::test {

inline const QString kRentalProducts = QStringLiteral(
    R"([{"id":"p-tent","sku":"T-1","basePrice":0,"name":"Canopy tent","canRent":true,"rentalPricePerDay":250,"rentalUnits":4},)"
    R"({"id":"p-chair","sku":"C-1","basePrice":0,"name":"Banquet chair","canRent":true,"rentalPricePerDay":"5","rentalUnits":100},)"
    R"({"id":"p-mic","sku":"M-1","basePrice":0,"name":"Microphone","canRent":true,"rentalPricePerDay":null},)"
    R"({"id":"p-soap","sku":"S-1","name":"Soap","canRent":false,"basePrice":3}])");

inline const std::string kRentalCustomers =
    R"([{"id":"c-1","name":"Ama Owusu","phone":"024 000 1111"},{"id":"c-2","name":"Kofi Mensah"}])";

// With TANDIVO_SHOTS set to a folder, the widget is saved there as a PNG.
inline void shot(QWidget *widget, const char *name)
{
    const QString folder = qEnvironmentVariable("TANDIVO_SHOTS");
    if (folder.isEmpty() || !widget)
        return;
    static const bool themed = [] {
        ui::applyTheme(*static_cast<QApplication *>(QCoreApplication::instance()));
        return true;
    }();
    Q_UNUSED(themed);
    QCoreApplication::processEvents();
    widget->grab().save(folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png"));
}

struct RentalRig : ScreenRig
{
    explicit RentalRig(bool withItems = true)
    {
        server.reply("GET", "/settings", Reply::json(R"({"currency":"GHS","businessType":"Rental"})"));
        wait(scope.settings().load());
        server.reply("GET", "/customers", Reply::json(kRentalCustomers));
        if (withItems)
            cacheProducts(kRentalProducts);
    }
    ~RentalRig() { (void)QTest::qWaitFor([this] { return client.unfinished() == 0; }, 5000); }

    QString snack() const
    {
        SnackBar *bar = SnackBar::current(const_cast<Navigator *>(&navigator));
        return bar ? bar->text() : QString();
    }
};

} // namespace tandivo::test
