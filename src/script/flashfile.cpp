/*
 * Turns the text of a flash file into checked blocks. The text is cut into tokens once, and a
 * reader then steps through them in file order: version, block count, two skipped tokens, then the
 * blocks. The first problem writes its reason into the caller's error string and ends the reading
 * without a result, so a caller never gets a partly read file. Block limits depend on the layout
 * and, for frames, on the block just before.
 */
#include "script/flashfile.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace korvex::script {

namespace {

// A tab is no separator and stays inside its token. "\t12" still reads as 12, because tokenNumber
// skips leading white space, but "1\t2" is a single token that reads as 1.
bool isSeparator(char character) {
    return character == ' ' || character == '\n' || character == '\r';
}

// Runs of separators yield no empty tokens. The views point into text, which must outlive them.
std::vector<std::string_view> cutTokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    size_t position = 0;
    while (position < text.size()) {
        while (position < text.size() && isSeparator(text[position])) {
            ++position;
        }
        const size_t start = position;
        while (position < text.size() && !isSeparator(text[position])) {
            ++position;
        }
        if (position > start) {
            tokens.push_back(text.substr(start, position - start));
        }
    }
    return tokens;
}

// Walks the tokens in order; every read says why it failed.
class TokenReader {
public:
    TokenReader(std::vector<std::string_view> tokens, std::string &error)
        : tokens_(std::move(tokens)), error_(error) {}

    // Moves on only after a successful read. On failure the position stays at the offending token,
    // and the reason goes through the reference into the caller's string.
    std::optional<int32_t> number(const char *what) {
        if (atEnd(what)) {
            return std::nullopt;
        }
        const auto value = tokenNumber(tokens_[next_]);
        if (!value) {
            error_ =
                std::string(what) + " is not a number: \"" + std::string(tokens_[next_]) + "\"";
            return std::nullopt;
        }
        ++next_;
        return value;
    }

    // The cast keeps the low 8 bits, so 256 becomes 0 and -1 becomes 255.
    std::optional<uint8_t> byte(const char *what) {
        const auto value = number(what);
        return value ? std::optional<uint8_t>(static_cast<uint8_t>(*value)) : std::nullopt;
    }

    bool skip(const char *what) {
        if (atEnd(what)) {
            return false;
        }
        ++next_;
        return true;
    }

    // A block's count comes after any tokens that are not numbers.
    std::optional<int32_t> count(const char *what) {
        // If no number is left, this runs to the end of the tokens, and number() then reports that
        // the file ends too early.
        while (next_ < tokens_.size() && !tokenNumber(tokens_[next_])) {
            ++next_;
        }
        return number(what);
    }

private:
    bool atEnd(const char *what) {
        if (next_ < tokens_.size()) {
            return false;
        }
        error_ = std::string("the file ends before ") + what;
        return true;
    }

    std::vector<std::string_view> tokens_;
    size_t next_ = 0;
    std::string &error_;
};

std::string blockName(size_t index) {
    return "block " + std::to_string(index);
}

// The largest count a block may have after the blocks before it.
int32_t countLimit(FlashLayout layout, const std::vector<FlashBlock> &before) {
    if (layout == FlashLayout::Reports) {
        return kMaxReportBlockData;
    }
    // Blocks pair up by position, so an odd number of earlier blocks means this one completes a
    // frame. After a first block of 40 bytes it may hold 24.
    const bool secondOfPair = before.size() % 2 == 1;
    return secondOfPair ? kMaxFrameData - before.back().count : kMaxFrameData;
}

bool readBlock(TokenReader &reader, FlashLayout layout, std::vector<FlashBlock> &blocks,
               std::string &error) {
    const std::string name = blockName(blocks.size());
    FlashBlock block;
    const auto count = reader.count(("the count of " + name).c_str());
    if (!count) {
        return false;
    }
    // This has to come before the limit check, which a negative count would pass, only to become a
    // huge size in the reserve below.
    if (*count < 0) {
        error = "the count of " + name + " is negative";
        return false;
    }
    const int32_t limit = countLimit(layout, blocks);
    if (*count > limit) {
        error = layout == FlashLayout::Reports
                    ? name + " holds " + std::to_string(*count) + " bytes, more than a report takes"
                    : name + " and the block it shares a frame with hold more than " +
                          std::to_string(kMaxFrameData) + " bytes";
        return false;
    }
    block.count = *count;
    const std::string address = "the address of " + name;
    if (layout == FlashLayout::Frames && blocks.size() % 2 == 1) {
        // The frame carries only the first block's address.
        if (!reader.skip(address.c_str()) || !reader.skip(address.c_str())) {
            return false;
        }
    } else {
        const auto high = reader.byte(address.c_str());
        // The low byte is read only if the high one succeeded, so the first error message is not
        // overwritten.
        const auto low = high ? reader.byte(address.c_str()) : std::nullopt;
        if (!low) {
            return false;
        }
        block.addressHigh = *high;
        block.addressLow = *low;
    }
    const std::string data = "the data of " + name;
    block.data.reserve(static_cast<size_t>(block.count));
    for (int32_t index = 0; index < block.count; ++index) {
        const auto value = reader.byte(data.c_str());
        if (!value) {
            return false;
        }
        block.data.push_back(*value);
    }
    // A block is added only when complete. Until then blocks.size() is the index of the block
    // being read, which its name in messages and its place in a pair are taken from.
    blocks.push_back(std::move(block));
    return true;
}

}  // namespace

std::optional<int32_t> tokenNumber(std::string_view token) {
    size_t position = 0;
    while (position < token.size() && std::isspace(static_cast<unsigned char>(token[position]))) {
        ++position;
    }
    bool negative = false;
    if (position < token.size() && (token[position] == '+' || token[position] == '-')) {
        negative = token[position] == '-';
        ++position;
    }
    if (position == token.size() || !std::isdigit(static_cast<unsigned char>(token[position]))) {
        // Digits must follow the sign directly, so "-" and "- 5" are not numbers. Text after the
        // digits is ignored, and "12ab" gives 12.
        return std::nullopt;
    }
    // 2147483648, the magnitude of the lowest 32-bit value. Holding the magnitude to it at every
    // digit keeps the multiplication by 10 far inside 64 bits, however long the token is.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (; position < token.size() && std::isdigit(static_cast<unsigned char>(token[position]));
         ++position) {
        magnitude = std::min(kLimit, magnitude * 10 + (token[position] - '0'));
    }
    // The positive end is one smaller than the negative one, so "3000000000" gives 2147483647 and
    // "-3000000000" gives -2147483648.
    const int64_t value = negative ? -magnitude : std::min(magnitude, kLimit - 1);
    return static_cast<int32_t>(value);
}

std::optional<FlashFile> readFlashFile(std::string_view text, FlashLayout layout,
                                       std::string &error) {
    TokenReader reader(cutTokens(text), error);
    FlashFile file;
    const auto version = reader.number("the version");
    const auto blockCount = version ? reader.number("the number of blocks") : std::nullopt;
    if (!blockCount || !reader.skip("the third token") || !reader.skip("the fourth token")) {
        return std::nullopt;
    }
    if (*blockCount < 0) {
        error = "the number of blocks is negative";
        return std::nullopt;
    }
    file.version = *version;
    // Nothing is reserved from the block count, so an overstated one merely fails at the first
    // missing token. Tokens after the last block are not looked at.
    for (int32_t index = 0; index < *blockCount; ++index) {
        if (!readBlock(reader, layout, file.blocks, error)) {
            return std::nullopt;
        }
    }
    return file;
}

}  // namespace korvex::script
