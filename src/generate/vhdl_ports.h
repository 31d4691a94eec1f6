// The interface of a VHDL design unit as far as a hardware writer's file must match the generated
// one: the port clause of its first entity, in a form where layout, comments and case do not count.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

// The port clause ("port (...)") of the first entity of the text, comments dropped, lower case,
// blanks folded; none when the text has no entity with a port clause.
std::optional<std::string> EntityPorts(std::string_view vhdl);

}  // namespace kestrova
