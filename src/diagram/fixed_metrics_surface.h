// A drawing surface with a fixed font, for tests and benchmarks: every character is the same
// width and every text the same height, so that positions follow from the names alone, and every
// call is recorded so that a test can read back what was drawn.
#pragma once

#include <string>
#include <vector>

#include "core/drawing_surface.h"

namespace kestrova {

struct SurfaceCall {
    enum class Kind { kMeasureText, kWriteText, kFillRect, kLines, kFilledPolygon, kInvertRect };

    Kind kind = Kind::kMeasureText;
    std::string text;           // kMeasureText, kWriteText
    Rect rect;                  // kFillRect, kInvertRect
    std::vector<Point> points;  // kWriteText (one), kLines, kFilledPolygon
    int penWidth = 0;           // kLines
    Color color;                // kFillRect, kLines (pen), kFilledPolygon (fill)
};

class FixedMetricsSurface : public DrawingSurface {
  public:
    static constexpr int kCharWidth = 8;
    static constexpr int kTextHeight = 16;

    explicit FixedMetricsSurface(int charWidth = kCharWidth, int textHeight = kTextHeight)
        : charWidth_(charWidth), textHeight_(textHeight) {}

    // Width counts characters, not bytes; an empty text is still one line high.
    Size MeasureText(const std::string& text) override;
    void WriteText(Point at, const std::string& text) override;
    void FillRect(const Rect& rect, Color color) override;
    void Lines(const std::vector<Point>& points, int penWidth, Color color) override;
    void FilledPolygon(const std::vector<Point>& points, Color fill) override;
    void InvertRect(const Rect& rect) override;

    const std::vector<SurfaceCall>& Calls() const { return calls_; }
    std::vector<SurfaceCall> CallsOf(SurfaceCall::Kind kind) const;
    void ClearCalls() { calls_.clear(); }
    // Benchmarks measure the drawing, not the recorder's growth.
    void SetRecording(bool on) { recording_ = on; }

  private:
    void Record(SurfaceCall call);

    int charWidth_;
    int textHeight_;
    bool recording_ = true;
    std::vector<SurfaceCall> calls_;
};

}  // namespace kestrova
