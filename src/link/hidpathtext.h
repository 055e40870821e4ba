#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace korvex::link {

// The instance prefix of a controller HID interface's parent device, cut from the
// interface's path: what follows "pid_0001" and one separator, up to the first
// "&00" of the path (to its end without one). None when the path has no
// "pid_0001" or its first "&00" lies before the cut's start.
std::optional<std::string> parentInstancePrefix(const std::string &hidPath);

// The instance number of a "Driver" value (class identifier, backslash, four
// digits): the number behind the first backslash that a zero follows. None when
// there is no such backslash.
std::optional<uint32_t> driverInstanceNumber(const std::string &driverValue);

}  // namespace korvex::link
