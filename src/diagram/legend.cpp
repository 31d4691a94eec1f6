#include "diagram/legend.h"

#include "model/diagram_style.h"

namespace kestrova {

const std::vector<LegendRow>& LegendRows() {
    using namespace diagram_style;
    using Mark = LegendRow::Mark;
    static const std::vector<LegendRow> rows = {
        {Mark::kBox, kProcessor, kMainProcessorLabel,
         "a processor: the main one, or a slave's own; lists its software"},
        {Mark::kBox, kSoftwareFunction, "show", "a function running as software"},
        {Mark::kBox, kHardwareBlock, kHardwareLabel, "a hardware block"},
        {Mark::kBox, kSlaveNios, kSlaveLabel, "a slave processor"},
        {Mark::kBox, kBlockedFunction, kHardwareLabel,
         "cannot run where it is placed (the tooltip and the log say why)"},
        {Mark::kBox, kWarnedFunction, kHardwareLabel,
         "uses file-scope variables it cannot share there"},
        {Mark::kBox, kParameterName, "v[8]",
         "a parameter; by reference, with the elements it moves ([?]: unknown)"},
        {Mark::kBox, kParameterMode, ":reference",
         "a pointer's passing: click to switch :value and :reference"},
        {Mark::kBox, kMemoryShared, "yes", "the shared memory, used"},
        {Mark::kBox, kMemoryNotShared, "no", "the shared memory, left out"},
        {Mark::kThickLine, kInk, "",
         "a block's line to its processor (right-click: to the main column)"},
        {Mark::kArrowIn, kInk, "", "in: the function reads the parameter"},
        {Mark::kArrowOut, kInk, "", "out: the function writes it"},
        {Mark::kArrowBoth, kInk, "", "in and out (click a pointer's line to change)"},
    };
    return rows;
}

}  // namespace kestrova
