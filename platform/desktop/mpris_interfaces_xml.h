#pragma once

#include <QString>

namespace tarvelo::desktop {

// The two MPRIS interfaces as the bus describes them to a caller that asks (the bus library adds
// Properties, Introspectable and Peer itself).
QString mprisInterfacesXml();

}  // namespace tarvelo::desktop
