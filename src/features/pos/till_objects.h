#pragma once

// The till's long-lived objects, made once per scope on first use: the
// catalogue, the cart (held orders are rebuilt from the catalogue, so it
// comes first and goes last) and the record of billed table orders.

namespace tandivo {
class AppScope;
}

namespace tandivo::pos {

void provideTillObjects(AppScope &scope);

} // namespace tandivo::pos
