#pragma once

// The pages the home screen opens or shows in its place.

#include "features/home/home_tiles.h"

class QWidget;

namespace tandivo {

class AppScope;

// The root screen of a tile's module, pushed above the home screen.
QWidget *makeModulePage(AppScope &scope, const HomeTile &tile);

// The hotel screens shown in place of the home screen.
QWidget *makeHousekeepingScreen(AppScope &scope);
QWidget *makeHotelHomeScreen(AppScope &scope);

} // namespace tandivo
