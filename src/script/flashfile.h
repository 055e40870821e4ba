#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvex::script {

// One block of a flash file: its count token as read and that many data bytes.
struct FlashBlock {
    int32_t count = 0;
    uint8_t addressHigh = 0;
    uint8_t addressLow = 0;
    std::vector<uint8_t> data;
};

// A whole flash file, read and checked before anything goes to the controller.
struct FlashFile {
    int32_t version = 0;  // token 1
    std::vector<FlashBlock> blocks;
};

// The procedure a file is meant for, which sets how large its blocks may be.
enum class FlashLayout {
    Reports,  // one block per 65-byte report: at most 59 data bytes
    Frames,   // two blocks per 67-byte frame: at most 64 data bytes together
};

inline constexpr int32_t kMaxReportBlockData = 59;
inline constexpr int32_t kMaxFrameData = 64;

// Reads the text of a flash file: decimal tokens cut at spaces and line ends (a
// carriage return counts as part of a line end), each read the way "%d" reads it.
// Before every block's count, tokens that are not numbers are passed over; the
// two tokens after the block count and, in frames, the address tokens of each
// second block are passed over unread. Addresses and data are used as their low 8
// bits. Anything the procedures could not send in full is refused with a reason:
// a file that ends early, a number missing where one is needed, a negative block
// count or count, or a block larger than the layout allows.
std::optional<FlashFile> readFlashFile(std::string_view text, FlashLayout layout,
                                       std::string &error);

// The number at the start of a token as "%d" reads it (leading white space, an
// optional sign, digits), or nothing when it does not begin with one. Numbers
// beyond the 32-bit range are held at its ends.
std::optional<int32_t> tokenNumber(std::string_view token);

}  // namespace korvex::script
