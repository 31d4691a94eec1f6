// The library's drawing surface on a QPainter: the window's image, a printer page, a test image.
#pragma once

#include <QPainter>
#include <memory>

#include "core/drawing_surface.h"

namespace kestrova {

class ShapedTexts;  // the labels shaped for a font

class PainterSurface : public DrawingSurface {
  public:
    // The painter must outlive the surface; its font is the one measured and written.
    explicit PainterSurface(QPainter& painter);
    ~PainterSurface() override;
    PainterSurface(const PainterSurface&) = delete;
    PainterSurface& operator=(const PainterSurface&) = delete;

    Size MeasureText(const std::string& text) override;
    void WriteText(Point at, const std::string& text) override;
    void FillRect(const Rect& rect, Color color) override;
    void Lines(const std::vector<Point>& points, int penWidth, Color color) override;
    void FilledPolygon(const std::vector<Point>& points, Color fill) override;
    void InvertRect(const Rect& rect) override;

  private:
    ShapedTexts& Texts();

    QPainter& painter_;
    std::unique_ptr<ShapedTexts> own_;
};

}  // namespace kestrova
