/*
 * Converts between option values and the words of a one-line text form, in both directions.
 * splitTextLine cuts a line into tokens, undoing quoting through unquote, and parseValue builds a
 * value object from a type word and what follows it; formatValue goes the other way with quoteText
 * and formatHexBytes. The two directions must stay in step, so a change to what one writes needs a
 * matching change in what the other reads. No state is kept between calls.
 */
#include "qwctext.h"

#include <charconv>
#include <cstdio>

namespace korvex::config {

namespace {

// Takes exactly two hex digits: "0F" gives 15, while "F" and "0FF" are refused. from_chars stops
// at the first character it cannot use, so the end check is what rejects "1G".
std::optional<uint8_t> hexByte(std::string_view digits) {
    unsigned value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (digits.size() != 2 || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return static_cast<uint8_t>(value);
}

std::optional<uint32_t> parseNumber(std::string_view word, uint32_t largest) {
    int base = 10;
    // The prefix is cut off because from_chars does not accept one. A bare "0x" is too short for
    // this branch and fails as decimal, since parsing stops at the x.
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        base = 16;
        word.remove_prefix(2);
    }
    // Held in 64 bits so that 4294967296 is parsed whole and then refused by the comparison with
    // largest; the narrowing cast below therefore loses nothing.
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    if (word.empty() || error != std::errc() || end != word.data() + word.size() ||
        value > largest) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

// Unescapes a quoted text that runs from just after its opening quote.
bool unquote(std::string_view line, size_t &position, std::string &text) {
    while (position < line.size() && line[position] != '"') {
        if (line[position] != '%') {
            text += line[position++];
            continue;
        }
        // position + 1 is at most line.size(), so substr does not throw; a % near the end yields
        // fewer than two digits, which hexByte refuses.
        const auto byte = hexByte(line.substr(position + 1, 2));
        if (!byte) {
            return false;
        }
        text += static_cast<char>(*byte);
        position += 3;
    }
    if (position == line.size()) {
        return false;
    }
    ++position;  // the closing quote
    return true;
}

}  // namespace

std::string quoteText(std::string_view bytes) {
    std::string quoted = "\"";
    for (const char character : bytes) {
        // Unsigned, so that a byte such as 0xE9 compares above 0x7E and prints as %E9 instead of
        // being sign-extended.
        const auto byte = static_cast<unsigned char>(character);
        if (byte < 0x20 || byte > 0x7E || character == '"' || character == '%') {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", byte);
            quoted += escape;
        } else {
            quoted += character;
        }
    }
    return quoted + '"';
}

std::vector<TextToken> splitTextLine(std::string_view line, std::string &error) {
    std::vector<TextToken> tokens;
    size_t position = 0;
    while (position < line.size()) {
        if (line[position] == ' ' || line[position] == '\t' || line[position] == '\r') {
            ++position;
            continue;
        }
        TextToken token;
        // A quote opens a quoted text only where a token starts; in ab"c it is an ordinary
        // character. An empty pair of quotes still yields a token, with empty text.
        if (line[position] == '"') {
            token.quoted = true;
            ++position;
            if (!unquote(line, position, token.text)) {
                error = "unclosed quote or an escape that is not %HH";
                return {};
            }
        } else {
            const size_t end = line.find_first_of(" \t\r", position);
            // When no blank follows, end is npos, and substr clamps the oversized count to the
            // rest of the line.
            token.text = std::string(line.substr(position, end - position));
            position = end == std::string_view::npos ? line.size() : end;
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

std::string formatHexBytes(const uint8_t *bytes, size_t count) {
    std::string text;
    for (size_t index = 0; index < count; ++index) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%s%02X", index == 0 ? "" : " ", bytes[index]);
        text += digits;
    }
    return text;
}

// No tokens from first on give an empty vector, not nullopt, which lets parseValue accept a bare
// "unknown".
std::optional<std::vector<uint8_t>> parseHexBytes(const std::vector<TextToken> &tokens,
                                                  size_t first) {
    std::vector<uint8_t> bytes;
    for (size_t index = first; index < tokens.size(); ++index) {
        const auto byte = tokens[index].quoted ? std::nullopt : hexByte(tokens[index].text);
        if (!byte) {
            return std::nullopt;
        }
        bytes.push_back(*byte);
    }
    return bytes;
}

std::string formatValue(const OPTION_DATA_STRUCTURE &value) {
    if (const auto *flag = dynamic_cast<const ODS_Bool *>(&value)) {
        // A byte above 1 is written as its number, so 7 becomes "bool 7" and parseValue restores 7
        // rather than 1.
        return flag->value() <= 1 ? std::string("bool ") + (flag->value() != 0 ? "true" : "false")
                                  : "bool " + std::to_string(flag->value());
    }
    if (const auto *number = dynamic_cast<const ODS_DWord *>(&value)) {
        return "dword " + std::to_string(number->value());
    }
    if (const auto *text = dynamic_cast<const ODS_String *>(&value)) {
        return "string " + quoteText(text->characters());
    }
    if (const auto *opaque = dynamic_cast<const ODS_Unknown *>(&value)) {
        const std::string bytes = formatHexBytes(opaque->bytes().data(), opaque->bytes().size());
        return bytes.empty() ? "unknown" : "unknown " + bytes;
    }
    return "empty";
}

std::unique_ptr<OPTION_DATA_STRUCTURE> parseValue(const std::vector<TextToken> &tokens,
                                                  size_t first, std::string &error) {
    if (first >= tokens.size() || tokens[first].quoted) {
        error = "a type is missing: empty, bool, dword, string or unknown";
        return nullptr;
    }
    const std::string &type = tokens[first].text;
    const size_t words = tokens.size() - first - 1;
    // Null when nothing follows the type, so the branches below test words == 1 before they
    // dereference it.
    const TextToken *word = words > 0 ? &tokens[first + 1] : nullptr;
    if (type == "empty" && words == 0) {
        return std::make_unique<OPTION_DATA_STRUCTURE>();
    }
    if (type == "bool" && words == 1 && !word->quoted) {
        if (word->text == "true" || word->text == "false") {
            return std::make_unique<ODS_Bool>(word->text == "true" ? 1 : 0);
        }
        if (const auto number = parseNumber(word->text, 0xFF)) {
            return std::make_unique<ODS_Bool>(static_cast<uint8_t>(*number));
        }
    }
    if (type == "dword" && words == 1 && !word->quoted) {
        if (const auto number = parseNumber(word->text, 0xFFFFFFFF)) {
            return std::make_unique<ODS_DWord>(*number);
        }
    }
    if (type == "string" && words == 1 && word->quoted) {
        return std::make_unique<ODS_String>(word->text);
    }
    if (type == "unknown") {
        if (auto bytes = parseHexBytes(tokens, first + 1)) {
            return std::make_unique<ODS_Unknown>(std::move(*bytes));
        }
    }
    error = "not a value: \"" + type + "\" with " + std::to_string(words) + " word(s) after it";
    return nullptr;
}

}  // namespace korvex::config
