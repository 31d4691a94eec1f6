/*
 * Answers text measurements from two fixed numbers and turns the drawing calls into SurfaceCall
 * entries, with nothing painted. Each operation fills in only the fields its kind uses and passes
 * the entry to Record, which appends it in call order unless recording is off.
 */
#include "diagram/fixed_metrics_surface.h"

#include <utility>

namespace kestrova {

namespace {

SurfaceCall Call(SurfaceCall::Kind kind) {
    SurfaceCall call;
    call.kind = kind;
    return call;
}

}  // namespace

void FixedMetricsSurface::Record(SurfaceCall call) {
    if (recording_) {
        calls_.push_back(std::move(call));
    }
}

Size FixedMetricsSurface::MeasureText(const std::string& text) {
    int characters = 0;
    for (const char c : text) {
        // UTF-8 continuation bytes do not start a character.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++characters;
        }
    }
    // Record would drop the entry anyway; testing here first spares a copy of the text for each
    // measurement while recording is off.
    if (recording_) {
        SurfaceCall call = Call(SurfaceCall::Kind::kMeasureText);
        call.text = text;
        Record(std::move(call));
    }
    return {characters * charWidth_, textHeight_};
}

void FixedMetricsSurface::WriteText(Point at, const std::string& text) {
    SurfaceCall call = Call(SurfaceCall::Kind::kWriteText);
    call.text = text;
    call.points = {at};
    Record(std::move(call));
}

void FixedMetricsSurface::FillRect(const Rect& rect, Color color) {
    SurfaceCall call = Call(SurfaceCall::Kind::kFillRect);
    call.rect = rect;
    call.color = color;
    Record(std::move(call));
}

void FixedMetricsSurface::Lines(const std::vector<Point>& points, int penWidth, Color color) {
    SurfaceCall call = Call(SurfaceCall::Kind::kLines);
    call.points = points;
    call.penWidth = penWidth;
    call.color = color;
    Record(std::move(call));
}

void FixedMetricsSurface::FilledPolygon(const std::vector<Point>& points, Color fill) {
    SurfaceCall call = Call(SurfaceCall::Kind::kFilledPolygon);
    call.points = points;
    call.color = fill;
    Record(std::move(call));
}

void FixedMetricsSurface::InvertRect(const Rect& rect) {
    SurfaceCall call = Call(SurfaceCall::Kind::kInvertRect);
    call.rect = rect;
    Record(std::move(call));
}

// Returns copies, in call order, so the result outlives ClearCalls.
std::vector<SurfaceCall> FixedMetricsSurface::CallsOf(SurfaceCall::Kind kind) const {
    std::vector<SurfaceCall> found;
    for (const SurfaceCall& call : calls_) {
        if (call.kind == kind) {
            found.push_back(call);
        }
    }
    return found;
}

}  // namespace kestrova
