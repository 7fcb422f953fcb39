#pragma once

namespace tandivo {

class AppScope;

// How the scope makes the long-lived objects screens share: the till's
// catalogue and cart, and the route registry with every feature's pages.
// Each is made the first time a screen asks for it.
void provideSharedObjects(AppScope &scope);

} // namespace tandivo
