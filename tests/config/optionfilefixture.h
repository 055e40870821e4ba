#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/optiondatastructure.h"
#include "config/optionfile.h"
#include "support/temporaryfolder.h"

namespace korvex::test {

// Builds a configuration file with the value classes' own write; raw bytes can be put
// after the entries for the shapes the writer never makes.
class OptionFileBuilder {
public:
    explicit OptionFileBuilder(std::string rootName = "ROOT",
                               std::unique_ptr<config::OPTION_DATA_STRUCTURE> rootValue = nullptr);

    OptionFileBuilder &entry(const std::string &path, const config::OPTION_DATA_STRUCTURE &value);
    OptionFileBuilder &raw(const std::vector<uint8_t> &bytes);

    void saveTo(const std::string &fileName) const;
    std::vector<uint8_t> bytes() const;

private:
    std::string rootName_;
    std::unique_ptr<config::OPTION_DATA_STRUCTURE> rootValue_;
    std::vector<std::pair<std::string, std::unique_ptr<config::OPTION_DATA_STRUCTURE>>> entries_;
    std::vector<uint8_t> tail_;
};

std::vector<uint8_t> readWholeFile(const std::string &fileName);
void writeWholeFile(const std::string &fileName, const std::vector<uint8_t> &bytes);

// The store that the bytes load into.
std::unique_ptr<config::OPTION_FILE> loadBytes(const std::vector<uint8_t> &bytes);

}  // namespace korvex::test
