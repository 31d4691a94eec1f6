// The command line of kestrova-batch.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestrova::batch {

struct BatchOptions {
    bool help = false;
    bool print = false;
    std::optional<std::string> savePath;
    std::string file;
};

// The options, or an error text for the user.
struct ParsedOptions {
    BatchOptions options;
    std::string error;
};

ParsedOptions ParseOptions(const std::vector<std::string>& arguments);

std::string UsageText();

}  // namespace kestrova::batch
