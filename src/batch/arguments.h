// Reading a command line: options are taken out one by one, the rest are the files.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestrova::batch {

class Arguments {
public:
    explicit Arguments(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}

    bool Has(const std::string& option) const;
    // Takes the flag out; true when it was there.
    bool TakeFlag(const std::string& flag);
    // Takes "--option VALUE" out; none when absent. A missing value is an error.
    std::optional<std::string> TakeValue(const std::string& option);
    // After all options are taken: the one file left, or an error when there is none, more than
    // one, or an unknown option.
    std::optional<std::string> TakeFile();

    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

private:
    std::vector<std::string> arguments_;
    std::string error_;
};

// A whole number above zero written in decimal; none for anything else.
std::optional<long> PositiveNumber(const std::string& text);

// Takes "--timeout SECONDS" out, else reads KESTROVA_TOOL_TIMEOUT; none when neither is given, or
// when the value is no number of seconds, which error then says.
std::optional<long> TakeTimeout(Arguments& arguments, std::string& error);

}  // namespace kestrova::batch
