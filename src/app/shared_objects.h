#pragma once

namespace tandivo {

class AppScope;

// How the scope makes the long-lived objects screens share: the till's
// catalogue and cart, the route registry with every feature's pages, and the
// dialogs that engines and other features open through the scope (payments,
// sending). Each is made the first time it is asked for.
void provideSharedObjects(AppScope &scope);

} // namespace tandivo
