#pragma once

#include <string>
#include <string_view>

namespace korvex::config {

// Replaces each %NAME% by the value of the environment variable NAME, the way
// Windows expands registry paths; only this form is expanded, so a '$' is an
// ordinary character. A reference to a variable that is not set, and a '%' without
// a closing one, stay as written.
std::string expandEnvironmentStrings(std::string_view text);

}  // namespace korvex::config
