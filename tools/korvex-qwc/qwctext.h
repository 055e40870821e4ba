#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/optiondatastructure.h"

namespace korvex::config {

// Pieces of the text form of a configuration file (see README.md).

// Text in double quotes; bytes outside printable ASCII, '"' and '%' as %HH.
std::string quoteText(std::string_view bytes);

// A line split into words and quoted texts; quoted texts come back unescaped.
struct TextToken {
    std::string text;
    bool quoted = false;
};
// Empty with error set when a quote is not closed or an escape is not %HH.
std::vector<TextToken> splitTextLine(std::string_view line, std::string &error);

// "empty", "bool true", "dword 15", "string \"...\"", "unknown 11 F1".
std::string formatValue(const OPTION_DATA_STRUCTURE &value);
// The value that the type word and the tokens after it give; null with error set
// when they do not form one.
std::unique_ptr<OPTION_DATA_STRUCTURE> parseValue(const std::vector<TextToken> &tokens,
                                                  size_t first, std::string &error);

// Hex byte words such as "0F" into bytes; nullopt when a word is not one.
std::optional<std::vector<uint8_t>> parseHexBytes(const std::vector<TextToken> &tokens,
                                                  size_t first);
std::string formatHexBytes(const uint8_t *bytes, size_t count);

}  // namespace korvex::config
