/*
 * Assembles option files for tests and carries whole files between disk and memory. The builder
 * only gathers a root, entries and tail bytes; saveTo writes them in that order. bytes runs saveTo
 * into a temporary folder and reads the result back, so both give the same content, which
 * loadBytes can turn into a store.
 */
#include "optionfilefixture.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "config/optionfilehandle.h"
#include "config/optionfilewriter.h"

namespace korvex::test {

// A null root value is replaced by a default one, so saveTo can dereference it unchecked.
OptionFileBuilder::OptionFileBuilder(std::string rootName,
                                     std::unique_ptr<config::OPTION_DATA_STRUCTURE> rootValue)
    : rootName_(std::move(rootName)),
      rootValue_(rootValue != nullptr ? std::move(rootValue)
                                      : std::make_unique<config::OPTION_DATA_STRUCTURE>()) {}

OptionFileBuilder &OptionFileBuilder::entry(const std::string &path,
                                            const config::OPTION_DATA_STRUCTURE &value) {
    // The builder keeps its own clone, so callers may pass temporaries.
    entries_.emplace_back(path, value.clone());
    return *this;
}

// These bytes gather in a separate tail, so they follow all entries even when raw is called first.
OptionFileBuilder &OptionFileBuilder::raw(const std::vector<uint8_t> &bytes) {
    tail_.insert(tail_.end(), bytes.begin(), bytes.end());
    return *this;
}

void OptionFileBuilder::saveTo(const std::string &fileName) const {
    auto file = config::OptionFileHandle::openForWriting(fileName);
    // Once this is false, each && below skips its call, which also keeps a null file from being
    // dereferenced.
    bool written =
        file != nullptr &&
        config::writeOptionFileStart(*file, config::OptionFileHeader{{0, 0, 0}, {'0', '0', '1'}},
                                     rootName_, *rootValue_);
    for (const auto &[path, value] : entries_) {
        written = written && config::writeOptionFileEntry(*file, path, *value);
    }
    // A failed close counts as a failed write and throws too.
    written = written && file->write(tail_.data(), tail_.size()) && file->close();
    if (!written) {
        throw std::runtime_error("cannot write " + fileName);
    }
}

std::vector<uint8_t> OptionFileBuilder::bytes() const {
    TemporaryFolder folder;
    saveTo(folder.file("built.qwc"));
    return readWholeFile(folder.file("built.qwc"));
}

std::vector<uint8_t> readWholeFile(const std::string &fileName) {
    std::ifstream stream(fileName, std::ios::binary);
    // A file that cannot be opened yields an empty vector, not an error.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(stream),
                                std::istreambuf_iterator<char>());
}

void writeWholeFile(const std::string &fileName, const std::vector<uint8_t> &bytes) {
    std::ofstream stream(fileName, std::ios::binary);
    stream.write(reinterpret_cast<const char *>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
}

std::unique_ptr<config::OPTION_FILE> loadBytes(const std::vector<uint8_t> &bytes) {
    auto source = config::OptionFileHandle::overBytes(bytes.data(), bytes.size());
    return std::make_unique<config::OPTION_FILE>(*source);
}

}  // namespace korvex::test
