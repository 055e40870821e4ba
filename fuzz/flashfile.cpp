// Feeds arbitrary text to the flash-file reader as a file for either procedure and
// checks that what it accepts fits what the procedures send.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "script/flashfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace korvex::script;
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    for (const FlashLayout layout : {FlashLayout::Reports, FlashLayout::Frames}) {
        std::string error;
        const auto file = readFlashFile(text, layout, error);
        if (!file) {
            continue;
        }
        for (size_t index = 0; index < file->blocks.size(); ++index) {
            const FlashBlock &block = file->blocks[index];
            int32_t limit = kMaxReportBlockData;
            if (layout == FlashLayout::Frames) {
                limit =
                    index % 2 == 1 ? kMaxFrameData - file->blocks[index - 1].count : kMaxFrameData;
            }
            if (block.count < 0 || block.count > limit ||
                block.data.size() != static_cast<size_t>(block.count)) {
                std::abort();
            }
        }
    }
    return 0;
}
