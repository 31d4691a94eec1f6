// The toolbar's pictures, drawn here at the toolbar's 16 x 15 so that nothing has to be installed
// for them and they stay crisp at that size.
#pragma once

#include <QIcon>

namespace kestrova {

enum class ToolbarIcon { kNone, kOpen, kSave, kReload, kVhdl, kC, kCompile, kSynthesize,
                         kPlaceAndRoute, kExecute, kAbout };

QIcon DrawToolbarIcon(ToolbarIcon icon);
// The application's icon: a processor box beside a hardware block.
QIcon DrawApplicationIcon();

}  // namespace kestrova
