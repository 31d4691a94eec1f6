// The diagram's fixed sizes and colours, shared by the layout and the drawing of every model
// class. Sizes are in view units (one per device pixel); text sizes come from the surface.
#pragma once

#include "core/drawing_surface.h"
#include "core/geometry.h"

namespace kestrova::diagram_style {

inline constexpr Point kProcessorOrigin{50, 50};
inline constexpr int kMemoryInset = 30;   // left of and below the main processor box
inline constexpr int kColumnGap = 40;     // main processor box to the hardware column
inline constexpr int kBoxGap = 10;        // between two boxes of a column
inline constexpr int kParameterGap = 50;  // function box to its parameters
inline constexpr int kScrollMarginX = 10;
inline constexpr int kScrollMarginY = 20;
inline constexpr int kShadow = 5;
inline constexpr int kArrowHead = 5;
inline constexpr int kTextInset = 2;
inline constexpr Rect kClearedArea{0, 0, 2000, 2000};

inline constexpr Color kProcessor{255, 255, 0};
inline constexpr Color kSoftwareFunction{150, 150, 255};
inline constexpr Color kHardwareBlock{100, 100, 255};
inline constexpr Color kSlaveNios{200, 100, 255};
// A function outside its processor that cannot run there, or that uses file-scope variables.
inline constexpr Color kBlockedFunction{255, 120, 120};
inline constexpr Color kWarnedFunction{255, 190, 80};
inline constexpr Color kParameterName{255, 50, 50};
inline constexpr Color kParameterMode{0, 255, 0};
inline constexpr Color kMemoryShared{0, 255, 0};
inline constexpr Color kMemoryNotShared{255, 0, 0};
inline constexpr Color kShadowColor{130, 130, 130};
inline constexpr Color kInk{0, 0, 0};
inline constexpr Color kBackground{255, 255, 255};

inline constexpr const char* kMainProcessorLabel = "main processor";
inline constexpr const char* kHardwareLabel = "hardware";
inline constexpr const char* kSlaveLabel = "slave nios";

inline const char* ModeText(int byvalue) { return byvalue == 1 ? ":value" : ":reference"; }

// The shadow goes first so that the box's own fill covers where the two strips meet it.
void ShadowedBox(DrawingSurface& surface, const Rect& box, Color fill);

// Text is written kTextInset in from the box's left edge.
void WriteInset(DrawingSurface& surface, int left, int top, const std::string& text);

}  // namespace kestrova::diagram_style
