#include "session_rig.h"

namespace tandivo::test {

// Out of line: the members are made and freed here once, not in every test.
SessionRig::SessionRig() = default;
SessionRig::~SessionRig() = default;

} // namespace tandivo::test
