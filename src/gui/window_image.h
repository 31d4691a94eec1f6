// The diagram window's pixels: a viewport-sized image written whole at every redraw. Large ones sit
// in transparent huge pages where the kernel offers them, so that drawing a new or resized window
// takes one page fault per 2 MiB rather than 512, and a redraw misses the TLB less.
#pragma once

#include <QImage>
#include <QSize>

namespace kestrova {

// An RGB32 image of the size, its pixels not yet set; a null image for an empty size or when no
// memory is left.
QImage NewWindowImage(QSize size);

}  // namespace kestrova
