#pragma once

#include <cstdint>
#include <optional>

namespace korvex::platform {

// The Windows version this platform stands for. Linux offers what Windows NT 10.0
// offers (deferred finish-install actions among them), so that is the answer unless
// KORVEX_PLATFORM_VERSION names another as "MAJOR.MINOR", for instance "5.1" to
// stand for an older Windows.
struct PlatformVersion {
    uint32_t majorVersion = 10;
    uint32_t minorVersion = 0;
};

// Empty when KORVEX_PLATFORM_VERSION holds something else than "MAJOR.MINOR", which
// callers treat as a version query that failed.
std::optional<PlatformVersion> platformVersion();

// Whether the kernel runs 64-bit programs, whatever this program's own word size.
bool kernelIsSixtyFourBit();

}  // namespace korvex::platform
