/*
 * Loads a flash file completely and then sends its blocks in file order, one fixed-size report
 * each. A file that fails to load ends the procedure before the first report. One report buffer
 * serves the whole run, and progress goes to the console as far as debugLevel allows.
 */
#include <QtGlobal>
#include <array>
#include <ostream>

#include "script/flashfile.h"
#include "script/flashfileload.h"
#include "script/flashoutput.h"
#include "script/flashprocedures.h"

namespace korvex::script {

namespace {

constexpr uint8_t kBlockMarker = 0x55;
constexpr uint8_t kEvenBlock = 0xF0;
constexpr uint8_t kOddBlock = 0xF1;
constexpr int kBlockHeader = 3;  // kind and the two address bytes
constexpr size_t kDataOffset = 6;

}  // namespace

int32_t flashFileByReports(const std::string &fileName, FlashTransport &transport,
                           const FlashConsole &console) {
    const FlashFileSource source{kMaxReportFlashFileName, FlashLayout::Reports, "File opened.",
                                 [](const std::string &message) {
                                     qCritical("JXTInterfaceLua::FlashFile: %s", message.c_str());
                                 }};
    const auto file = loadFlashFile(fileName, source, console);
    if (!file) {
        return 1;
    }
    const int blockCount = static_cast<int>(file->blocks.size());
    if (console.debugLevel > 1) {
        writeFormatted(console.out, "Version: %d\n", file->version);
        writeFormatted(console.out, "%d blocks:\n", blockCount);
    }
    // Cleared once: a shorter block leaves the tail of the one before it.
    std::array<uint8_t, kFlashReportSize> report{};
    // Each call gets this buffer for its reply; the loop does not look at the contents.
    std::array<uint8_t, kFlashReportSize> reply{};
    for (int number = 0; number < blockCount; ++number) {
        const FlashBlock &block = file->blocks[static_cast<size_t>(number)];
        // Byte 0, the report ID, keeps the 0 it was initialised with.
        report[1] = kBlockMarker;
        // The length covers the kind and address bytes as well as the data: 16 data bytes give 19.
        report[2] = static_cast<uint8_t>(block.count + kBlockHeader);
        report[3] = number % 2 == 0 ? kEvenBlock : kOddBlock;
        report[4] = block.addressLow;
        report[5] = block.addressHigh;
        if (console.debugLevel >= 2) {
            writeFormatted(console.out, "%3d: 0x%02X%02X  (0x%02X) - %2d bytes  ", number,
                           block.addressHigh, block.addressLow, report[3], block.count);
            // The text before the bar takes 32 columns with a two-digit count, so a width of 49
            // keeps the whole line within 80.
            writeProgressBar(console, 49, number, blockCount);
        } else {
            writeProgressBar(console, 80, number, blockCount);
        }
        // The data must fit behind the six leading bytes, so a block can hold at most 65 - 6 = 59
        // bytes.
        std::copy(block.data.begin(), block.data.end(), report.begin() + kDataOffset);
        transport.sendReport(report.data(), reply.data());
    }
    // The loop draws each bar before sending, so 4 blocks end at 75%; this call shows 100%.
    writeProgressBar(console, 80, 1, 1);
    if (console.debugLevel > 0) {
        writeFormatted(console.out, "\nComplete.\n");
    }
    return 0;
}

}  // namespace korvex::script
