// What the diagram's colours and marks mean, as the legend shows them: one row a mark.
#pragma once

#include <string>
#include <vector>

#include "core/geometry.h"

namespace kestrova {

struct LegendRow {
    enum class Mark {
        kBox,       // a shadowed box of the colour, with its sample text
        kArrowIn,   // a parameter's line with the head at the function
        kArrowOut,  // ... at the parameter
        kArrowBoth,
        kThickLine,  // a function's line to its processor
    };
    Mark mark;
    Color colour;
    std::string sample;  // what the box says, as the diagram writes it
    std::string meaning;
};

const std::vector<LegendRow>& LegendRows();

}  // namespace kestrova
