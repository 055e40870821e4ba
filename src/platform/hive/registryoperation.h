#pragma once

#include <cstdint>

namespace korvex::platform {

// One operation of the program on the hive: a refresh of the controller lists, a start-up
// step, one call of the device model. While one is open on a thread, the hive file is
// checked for a change (open and fstat) at its first read only; later reads in the same
// operation use the tree seen then, together with this process's own writes. Another
// process's write is therefore seen at the next operation, never in the middle of one.
// Reads outside any operation check the file every time. Operations nest; the outermost
// one decides.
class RegistryOperation {
public:
    RegistryOperation();
    ~RegistryOperation();
    RegistryOperation(const RegistryOperation &) = delete;
    RegistryOperation &operator=(const RegistryOperation &) = delete;

    // The outermost operation open on this thread; 0 when there is none.
    static uint64_t current();
};

}  // namespace korvex::platform
