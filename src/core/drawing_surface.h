// What the diagram needs of a place to draw on. The GUI backs it with QPainter; tests record calls.
#pragma once

#include <string>
#include <vector>

#include "core/geometry.h"

namespace kestrova {

class DrawingSurface {
  public:
    virtual ~DrawingSurface() = default;
    // Size of a text in the surface's default font.
    virtual Size MeasureText(const std::string& text) = 0;
    // Black on an opaque white background, top-left corner at the point.
    virtual void WriteText(Point at, const std::string& text) = 0;
    virtual void FillRect(const Rect& rect, Color color) = 0;
    // A polyline with a solid pen of the given width.
    virtual void Lines(const std::vector<Point>& points, int penWidth, Color color) = 0;
    // Outline with a 1-pixel black pen, filled with the current fill colour.
    virtual void FilledPolygon(const std::vector<Point>& points, Color fill) = 0;
    // Drawing the same rectangle twice restores the pixels.
    virtual void InvertRect(const Rect& rect) = 0;
};

}  // namespace kestrova
