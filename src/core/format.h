#pragma once

#include <cstdarg>
#include <string>

namespace kestrova {

// vsnprintf into a growable string: no message is ever cut short.
std::string FormatV(const char* format, va_list args);
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace kestrova
