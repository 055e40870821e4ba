/*
 * Reads a flash file from disk into memory and passes its text to the parser. The first function
 * only reports a status, and the second turns each failure into a message and an empty result.
 * What differs between the procedures, such as name length, layout and where complaints go, comes
 * in through the source description.
 */
#include "script/flashfileload.h"

#include <cstdio>
#include <memory>
#include <new>
#include <ostream>

#include "script/flashoutput.h"

namespace korvex::script {

FlashFileText loadFlashFileText(const std::string &fileName, size_t maxNameLength) {
    FlashFileText result;
    // fopen would stop at an embedded zero byte and open a file with a shorter name.
    if (fileName.size() > maxNameLength || fileName.find('\0') != std::string::npos) {
        return result;
    }
    // The pointer closes the file on every return path, and does not call fclose when the open
    // failed.
    const std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(fileName.c_str(), "r"),
                                                                &std::fclose);
    if (!file) {
        return result;
    }
    try {
        char chunk[8192];
        size_t received = 0;
        while ((received = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
            result.text.append(chunk, received);
        }
    } catch (const std::bad_alloc &) {
        result.text.clear();
        result.text.shrink_to_fit();
        result.status = FlashFileText::Status::OutOfMemory;
        return result;
    }
    // fread returns 0 both at the end of the file and on an error, so the two are told apart here.
    // After an error the partial text is dropped and the status stays CannotOpen.
    if (std::ferror(file.get())) {
        result.text.clear();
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
