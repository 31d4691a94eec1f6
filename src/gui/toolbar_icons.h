// The toolbar's pictures: 16 x 15 PNG files built into the program (icons/), so that nothing has
// to be installed for them, they stay crisp at that size and no font is loaded to show them.
#pragma once

#include <QIcon>

namespace kestrova {

enum class ToolbarIcon { kNone, kOpen, kSave, kReload, kVhdl, kC, kCompile, kSynthesize,
                         kPlaceAndRoute, kExecute, kAbout };

QIcon ReadToolbarIcon(ToolbarIcon icon);
// The application's icon: a processor box beside a hardware block.
QIcon DrawApplicationIcon();

}  // namespace kestrova
