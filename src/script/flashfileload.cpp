#include "script/flashfileload.h"

#include <sys/stat.h>

#include <new>
#include <ostream>

#include "platform/system/regularfile.h"
#include "platform/system/uniquefd.h"
#include "script/flashoutput.h"

namespace korvex::script {

FlashFileText loadFlashFileText(const std::string &fileName, size_t maxNameLength) {
    FlashFileText result;
    if (fileName.size() > maxNameLength || fileName.find('\0') != std::string::npos) {
        return result;
    }
    // A FIFO would block the open or the read for ever and a device such as
    // /dev/zero never ends: only a regular file of a flash file's size is read.
    platform::UniqueFd file;
    struct stat status {};
    if (platform::openRegularFile(fileName, kMaxFlashFileBytes, file, status) != 0) {
        return result;
    }
    try {
        if (platform::readWholeFile(file.get(), kMaxFlashFileBytes, result.text) != 0) {
            result.text.clear();
            return result;
        }
    } catch (const std::bad_alloc &) {
        result.text.clear();
        result.text.shrink_to_fit();
        result.status = FlashFileText::Status::OutOfMemory;
        return result;
    }
    result.status = FlashFileText::Status::Read;
    return result;
}

std::optional<FlashFile> loadFlashFile(const std::string &fileName, const FlashFileSource &source,
                                       const FlashConsole &console) {
    const FlashFileText loaded = loadFlashFileText(fileName, source.maxNameLength);
    if (loaded.status == FlashFileText::Status::CannotOpen) {
        source.complain("Unable to open file " + fileName);
        return std::nullopt;
    }
    if (loaded.status == FlashFileText::Status::OutOfMemory) {
        console.err << "Memory error!\n";
        return std::nullopt;
    }
    if (console.debugLevel > 1) {
        writeFormatted(console.out, "%zu bytes read.\n", loaded.text.size());
        writeFormatted(console.out, "%s\n", source.openedLine);
    }
    std::string error;
    auto file = readFlashFile(loaded.text, source.layout, error);
    if (!file) {
        source.complain(fileName + " is not a flash file: " + error);
    }
    return file;
}

}  // namespace korvex::script
