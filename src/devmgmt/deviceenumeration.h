#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/devicetree/devicetree.h"

namespace korvex::devmgmt {

struct EnumerationFlags {
    bool presentOnly = false;  // leave out nodes of devices that are not attached
};

// Called for each matching node; anything but 0 ends the enumeration with that code.
using DeviceStep = std::function<int(const platform::DeviceNode &node)>;

// The nodes that the words select: an optional "=class" first, then templates, or
// "*" for every node. Returns 0 when the enumeration ran (matching nothing counts),
// 2 with the reason in `error` when the tree cannot be read, or the step's code.
int enumerateDevices(platform::DeviceTree &tree, EnumerationFlags flags,
                     std::vector<std::string> words, const DeviceStep &step, std::string &error);

}  // namespace korvex::devmgmt
