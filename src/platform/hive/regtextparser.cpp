#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/hive/regtext.h"
#include "platform/hive/regtextsyntax.h"

namespace korvex::platform {

namespace {

constexpr std::string_view kRootName = "HKEY_LOCAL_MACHINE";
constexpr std::string_view kOldHeader = "REGEDIT4";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16ByteOrderMark = "\xFF\xFE";

void appendUtf8(std::string &out, uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
        return;
    }
    if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | codePoint >> 6);
    } else {
        if (codePoint < 0x10000) {
            out += static_cast<char>(0xE0 | codePoint >> 12);
        } else {
            out += static_cast<char>(0xF0 | codePoint >> 18);
            out += static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
        }
        out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
    }
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
}

// Exports made on Windows are UTF-16; the hive is kept as 8-bit text.
std::string fromUtf16(std::string_view bytes) {
    constexpr uint32_t kReplacement = 0xFFFD;
    std::string text;
    const auto unitAt = [bytes](std::size_t position) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes[position])) |
               static_cast<uint32_t>(static_cast<uint8_t>(bytes[position + 1])) << 8;
    };
    std::size_t position = 0;
    while (position + 1 < bytes.size()) {
        uint32_t unit = unitAt(position);
        position += 2;
        if (unit >= 0xD800 && unit < 0xDC00 && position + 1 < bytes.size() &&
            unitAt(position) >= 0xDC00 && unitAt(position) < 0xE000) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (unitAt(position) - 0xDC00);
            position += 2;
        } else if (unit >= 0xD800 && unit < 0xE000) {
            unit = kReplacement;
        }
        appendUtf8(text, unit);
    }
    return text;
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Every carriage return at the end goes, so that a rewritten line reads
        // back the same however many a hand editor left there.
        while (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

bool startsWithFolded(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsFolded(text.substr(0, prefix.size()), prefix);
}

// Reads a quoted text at the start of `text` with its \\ and \" escapes and leaves
// `text` after the closing quote. Other escapes are not ours to guess at.
std::optional<std::string> readQuoted(std::string_view &text) {
    std::string result;
    std::size_t position = 1;
    while (true) {
        const std::size_t special = text.find_first_of("\\\"", position);
        if (special == std::string_view::npos) {
            return std::nullopt;
        }
        result.append(text.substr(position, special - position));
        if (text[special] == '"') {
            text.remove_prefix(special + 1);
            return result;
        }
        if (special + 1 >= text.size() || (text[special + 1] != '\\' && text[special + 1] != '"')) {
            return std::nullopt;
        }
        result += text[special + 1];
        position = special + 2;
    }
}

std::optional<uint32_t> readHexNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 8) {
        return std::nullopt;
    }
    uint32_t number = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), number, 16);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return number;
}

// "01,02,ff" with any spaces between; a trailing comma (left before a line break)
// is allowed.
std::optional<std::vector<uint8_t>> readHexBytes(std::string_view text) {
    std::vector<uint8_t> bytes;
    text = trimmed(text);
    if (!text.empty() && text.back() == ',') {
        text.remove_suffix(1);
    }
    if (trimmed(text).empty()) {
        return bytes;
    }
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view token = trimmed(text.substr(0, comma));
        const std::optional<uint32_t> byte =
            token.size() <= 2 ? readHexNumber(token) : std::nullopt;
        if (!byte) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<uint8_t>(*byte));
        if (comma == std::string_view::npos) {
            return bytes;
        }
        text.remove_prefix(comma + 1);
    }
}

std::optional<RegistryValue> readData(std::string_view data) {
    if (!data.empty() && data.front() == '"') {
        std::optional<std::string> text = readQuoted(data);
        if (!text || !trimmed(data).empty()) {
            return std::nullopt;
        }
        return RegistryValue::string(*text);
    }
    if (startsWithFolded(data, "dword:")) {
        const std::optional<uint32_t> number = readHexNumber(data.substr(6));
        return number ? std::optional(RegistryValue::dword(*number)) : std::nullopt;
    }
    RegistryValue value;
    if (startsWithFolded(data, "hex:")) {
        data.remove_prefix(4);
    } else if (startsWithFolded(data, "hex(")) {
        const std::size_t close = data.find("):");
        const std::optional<uint32_t> type = close == std::string_view::npos
                                                 ? std::nullopt
                                                 : readHexNumber(data.substr(4, close - 4));
        if (!type) {
            return std::nullopt;
        }
        value.type = *type;
        data.remove_prefix(close + 2);
    } else {
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> bytes = readHexBytes(data);
    if (!bytes) {
        return std::nullopt;
    }
    value.data = std::move(*bytes);
    return value;
}

struct ValueLine {
    std::string name;
    std::optional<RegistryValue> value;  // empty: "name"=- removes the value
};

std::optional<ValueLine> readValueLine(std::string_view line) {
    ValueLine result;
    line = trimmed(line);
    if (line.front() == '@') {
        line.remove_prefix(1);
    } else {
        std::optional<std::string> name = readQuoted(line);
        if (!name) {
            return std::nullopt;
        }
        result.name = std::move(*name);
    }
    line = trimmed(line);
    if (line.empty() || line.front() != '=') {
        return std::nullopt;
    }
    line = trimmed(line.substr(1));
    if (line == "-") {
        return result;
    }
    result.value = readData(line);
    if (!result.value) {
        return std::nullopt;
    }
    return result;
}

// The key path of a section header, empty for the machine key; nullopt for a
// header outside HKEY_LOCAL_MACHINE or with an empty key name in it.
std::optional<std::string> readSectionPath(std::string_view name) {
    const std::size_t separator = name.find('\\');
    if (!equalsFolded(name.substr(0, separator), kRootName)) {
        return std::nullopt;
    }
    if (separator == std::string_view::npos) {
        return std::string();
    }
    const std::string_view path = name.substr(separator + 1);
    if (path.empty() || path.front() == '\\' || path.back() == '\\' ||
        path.find("\\\\") != std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(path);
}

class Parser {
public:
    explicit Parser(std::string_view text) : lines_(splitLines(text)) {}

    RegTextDocument run() {
        readHeader();
        while (next_ < lines_.size()) {
            readLine();
        }
        return std::move(document_);
    }

private:
    enum class Place { Preamble, Key, Foreign, Deleted };

    void readHeader() {
        while (next_ < lines_.size() && trimmed(lines_[next_]).empty()) {
            ++next_;
        }
        if (next_ == lines_.size()) {
            return;
        }
        const std::string_view first = trimmed(lines_[next_]);
        if (first == kRegTextHeader || first == kOldHeader) {
            ++next_;
        } else {
            warn(next_, "the header line is missing");
        }
    }

    void readLine() {
        const std::size_t number = next_;
        const std::string_view line = trimmed(lines_[next_++]);
        if (line.empty()) {
            return;
        }
        if (line.front() == '[' && line.back() == ']') {
            readSectionHeader(number, line.substr(1, line.size() - 2));
            return;
        }
        const bool valueLine = line.front() == '"' || line.front() == '@';
        if (!valueLine) {
            if (line.front() != ';' && (place_ == Place::Preamble || place_ == Place::Key)) {
                warn(number, "cannot read the line, kept as it is");
            }
            keepVerbatim(number);
            return;
        }
        const std::string_view logical = joinContinuations(line);
        if (place_ == Place::Foreign || place_ == Place::Deleted) {
            keepVerbatim(number);
            return;
        }
        std::optional<ValueLine> value = readValueLine(logical);
        if (!value || place_ == Place::Preamble) {
            warn(number, value ? "value outside any key, kept as it is"
                               : "cannot read the value, kept as it is");
            keepVerbatim(number);
            return;
        }
        if (!value->value) {
            section_->deleteValue(value->name);
            return;
        }
        section_->setValue({std::move(value->name), std::move(*value->value)});
    }

    // A value line ending in a backslash goes on in the next line, as hex data
    // is wrapped; a blank line or a section header ends it in any case.
    std::string_view joinContinuations(std::string_view line) {
        if (!endsWithContinuation(line)) {
            return line;
        }
        joined_.assign(line);
        while (endsWithContinuation(joined_) && next_ < lines_.size()) {
            const std::string_view following = trimmed(lines_[next_]);
            if (following.empty() || following.front() == '[') {
                break;
            }
            joined_.pop_back();
            joined_.resize(trimmed(joined_).size());
            joined_.append(following);
            ++next_;
        }
        return joined_;
    }

    void readSectionHeader(std::size_t number, std::string_view name) {
        const bool deletion = !name.empty() && name.front() == '-';
        if (deletion) {
            name.remove_prefix(1);
        }
        std::optional<std::string> path = readSectionPath(name);
        if (!path || (deletion && path->empty())) {
            warn(number, "key outside HKEY_LOCAL_MACHINE or misspelt, kept as it is");
            document_.addForeignSection(std::string(lines_[number]));
            place_ = Place::Foreign;
            return;
        }
        if (deletion) {
            document_.deleteKey(*path);
            place_ = Place::Deleted;
            return;
        }
        section_ = &document_.addSection(std::move(*path));
        place_ = Place::Key;
    }

    // Keeps the lines from `first` up to the next unread one as they stood.
    void keepVerbatim(std::size_t first) {
        const auto begin = lines_.begin() + static_cast<std::ptrdiff_t>(first);
        const auto end = lines_.begin() + static_cast<std::ptrdiff_t>(next_);
        switch (place_) {
            case Place::Preamble:
                document_.preamble.insert(document_.preamble.end(), begin, end);
                return;
            case Place::Key:
                section_->keepLines({begin, end});
                return;
            case Place::Foreign:
                document_.lastSection().keepLines({begin, end});
                return;
            case Place::Deleted:
                // What stands under a deleted key goes with it, as on import.
                return;
        }
    }

    void warn(std::size_t index, const char *problem) {
        document_.warnings.push_back("line " + std::to_string(index + 1) + ": " + problem);
    }

    std::vector<std::string_view> lines_;
    std::size_t next_ = 0;
    std::string joined_;
    RegTextDocument document_;
    Place place_ = Place::Preamble;
    RegTextSection *section_ = nullptr;
};

}  // namespace

RegTextDocument parseRegText(std::string_view text) {
    if (text.substr(0, kUtf16ByteOrderMark.size()) == kUtf16ByteOrderMark) {
        const std::string decoded = fromUtf16(text.substr(kUtf16ByteOrderMark.size()));
        return Parser(decoded).run();
    }
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    return Parser(text).run();
}

}  // namespace korvex::platform
