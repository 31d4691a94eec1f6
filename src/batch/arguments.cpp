/*
 * Takes options out of a stored argument list one at a time. Each successful take removes what it
 * matched, so TakeFile must come after all the options have been taken: whatever is left then is
 * either the file or a mistake. The first error is kept in error_ and makes TakeFile return
 * nothing.
 */
#include "batch/arguments.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace kestrova::batch {

bool Arguments::Has(const std::string& option) const {
    return std::find(arguments_.begin(), arguments_.end(), option) != arguments_.end();
}

bool Arguments::TakeFlag(const std::string& flag) {
    const auto it = std::find(arguments_.begin(), arguments_.end(), flag);
    if (it == arguments_.end()) {
        return false;
    }
    arguments_.erase(it);
    return true;
}

std::optional<std::string> Arguments::TakeValue(const std::string& option) {
    const auto it = std::find(arguments_.begin(), arguments_.end(), option);
    if (it == arguments_.end()) {
        return std::nullopt;
    }
    // An option at the very end has no value; it is still removed, so it is not left over as an
    // argument.
    if (it + 1 == arguments_.end()) {
        if (error_.empty()) {
            error_ = option + " needs a value";
        }
        arguments_.erase(it);
        return std::nullopt;
    }
    // The value is copied out first because the erase destroys the element.
    std::string value = *(it + 1);
    arguments_.erase(it, it + 2);
    return value;
}

std::optional<std::string> Arguments::TakeFile() {
    for (const std::string& argument : arguments_) {
        // A lone "-" is not treated as an option and can stand as the file.
        if (argument.size() > 1 && argument[0] == '-' && error_.empty()) {
            error_ = "unknown option " + argument;
        }
    }
    if (error_.empty() && arguments_.empty()) {
        error_ = "no file given";
    }
    if (error_.empty() && arguments_.size() > 1) {
        error_ = "only one file can be given, not also " + arguments_[1];
    }
    if (!error_.empty()) {
        return std::nullopt;
    }
    return arguments_.front();
}

std::optional<long> PositiveNumber(const std::string& text) {
    char* end = nullptr;
    // errno is cleared so that a nonzero value afterwards means strtol went out of range. "30"
    // gives 30, while "30s", "0" and "" give nothing.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || value <= 0) {
        return std::nullopt;
    }
    return value;
}

std::optional<long> TakeTimeout(Arguments& arguments, std::string& error) {
    std::optional<std::string> timeout = arguments.TakeValue("--timeout");
    // The environment applies only when the option gave no value.
    if (const char* setting = std::getenv("KESTROVA_TOOL_TIMEOUT");
        !timeout && setting != nullptr) {
        timeout = setting;
    }
    if (!timeout) {
        return std::nullopt;
    }
    const std::optional<long> seconds = PositiveNumber(*timeout);
    if (!seconds) {
        error = "--timeout wants a number of seconds, not \"" + *timeout + "\"";
    }
    return seconds;
}

}  // namespace kestrova::batch
