#pragma once

// A test's stand-in desk as the first base of its rig: made before the rig's
// server and gone only after the server has answered its last request (a
// member of the rig would die first, under a request still being answered).
//
//     struct Rig : DeskFirst<RestaurantDesk>, TillRig { ... };

namespace tandivo::test {

template <class Desk>
struct DeskFirst
{
    Desk desk;
};

} // namespace tandivo::test
