#include <QtGlobal>
#include <array>
#include <optional>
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
// The boot loader's answer in the reply, from byte 1: its marker, the command, a
// status, a count, then the report's address bytes.
constexpr uint8_t kAnswerMarker = 0xA5;
constexpr uint8_t kTaken = 0;

// An answer belongs to this report when it names its command and address; an
// answer that came too late for an earlier report does not.
bool answers(const std::array<uint8_t, kFlashReportSize> &report,
             const std::array<uint8_t, kFlashReportSize> &reply) {
    return reply[1] == kAnswerMarker && reply[2] == report[3] && reply[5] == report[4] &&
           reply[6] == report[5];
}

// The status the boot loader gave the report, or nothing when it did not answer
// within the limit.
std::optional<uint8_t> awaitAnswer(FlashTransport &transport,
                                   const std::array<uint8_t, kFlashReportSize> &report,
                                   std::array<uint8_t, kFlashReportSize> &reply) {
    for (int waited = 0; !answers(report, reply); waited += kReportAnswerPollMs) {
        if (waited >= kBlockAnswerWaitMs) {
            return std::nullopt;
        }
        transport.sleepMs(kReportAnswerPollMs);
        transport.readReportAnswer(reply.data());
    }
    return reply[3];
}

void reportStop(const FlashConsole &console, int block, std::optional<uint8_t> status) {
    if (console.debugLevel != 0) {
        writeFormatted(console.out, "\n");
    }
    if (status) {
        writeFormatted(console.out, "Block %d error! (status %d)\n", block, *status);
    } else {
        writeFormatted(console.out, "Block %d error! (no answer within %d ms)\n", block,
                       kBlockAnswerWaitMs);
    }
    writeFormatted(console.out,
                   "Flash stopped at block %d: the controller stays in its boot loader for "
                   "another try.\n",
                   block);
}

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
    std::array<uint8_t, kFlashReportSize> reply{};
    for (int number = 0; number < blockCount; ++number) {
        const FlashBlock &block = file->blocks[static_cast<size_t>(number)];
        report[1] = kBlockMarker;
        report[2] = static_cast<uint8_t>(block.count + kBlockHeader);
        report[3] = number % 2 == 0 ? kEvenBlock : kOddBlock;
        report[4] = block.addressLow;
        report[5] = block.addressHigh;
        if (console.debugLevel >= 2) {
            writeFormatted(console.out, "%3d: 0x%02X%02X  (0x%02X) - %2d bytes  ", number,
                           block.addressHigh, block.addressLow, report[3], block.count);
            writeProgressBar(console, 49, number, blockCount);
        } else {
            writeProgressBar(console, 80, number, blockCount);
        }
        std::copy(block.data.begin(), block.data.end(), report.begin() + kDataOffset);
        transport.sendReport(report.data(), reply.data());
        const std::optional<uint8_t> status = awaitAnswer(transport, report, reply);
        if (status != kTaken) {
            reportStop(console, number, status);
            return kFlashStopped;
        }
    }
    writeProgressBar(console, 80, 1, 1);
    if (console.debugLevel > 0) {
        writeFormatted(console.out, "\nComplete.\n");
    }
    return 0;
}

}  // namespace korvex::script
