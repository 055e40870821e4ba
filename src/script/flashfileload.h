#pragma once

#include <cstddef>
#include <string>

namespace korvex::script {

struct FlashFileText {
    enum class Status { Read, CannotOpen, OutOfMemory };
    Status status = Status::CannotOpen;
    std::string text;
};

// Reads a flash file whole. A name longer than the procedure's name buffer cannot
// name the file and counts as one that cannot be opened, rather than being cut to
// the name of some other file.
FlashFileText loadFlashFileText(const std::string &fileName, size_t maxNameLength);

}  // namespace korvex::script
