#include <algorithm>

#include "platform/regtext.h"
#include "platform/regtextsyntax.h"

namespace korvex::platform {

namespace {

// Wrapped hex lines stay within this width, as exports are read in a terminal.
constexpr std::size_t kLineWidth = 78;

std::string quoted(std::string_view text) {
    std::string result = "\"";
    for (const char character : text) {
        if (character == '\\' || character == '"') {
            result += '\\';
        }
        result += character;
    }
    result += '"';
    return result;
}

// Text data is written as text only when it reads back byte for byte: one final
// zero and no line breaks, which would split the line.
bool writableAsText(const RegistryValue &value) {
    const std::vector<uint8_t> &data = value.data;
    return value.type == registry_type::kString && !data.empty() && data.back() == 0 &&
           std::none_of(data.begin(), data.end() - 1,
                        [](uint8_t byte) { return byte == 0 || byte == '\n' || byte == '\r'; });
}

// Lower-case hex digits, zero-padded to `width`, as exports write them.
std::string hexText(uint32_t number, std::size_t width) {
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789abcdef"[number % 16]);
        number /= 16;
    } while (number != 0);
    if (digits.size() < width) {
        digits.insert(0, width - digits.size(), '0');
    }
    return digits;
}

void appendHexData(std::string &out, std::string line, const std::vector<uint8_t> &data) {
    for (std::size_t position = 0; position < data.size(); ++position) {
        std::string piece = hexText(data[position], 2);
        if (position + 1 < data.size()) {
            piece += ',';
        }
        if (line.size() + piece.size() + 1 > kLineWidth) {
            out += line + "\\\n";
            line = "  ";
        }
        line += piece;
    }
    out += line + "\n";
}

void appendValue(std::string &out, const NamedValue &named) {
    std::string line = named.name.empty() ? std::string("@") : quoted(named.name);
    line += '=';
    const RegistryValue &value = named.value;
    if (writableAsText(value)) {
        const auto *text = reinterpret_cast<const char *>(value.data.data());
        out += line + quoted(std::string_view(text, value.data.size() - 1)) + "\n";
    } else if (value.type == registry_type::kDWord && value.data.size() == 4) {
        const uint32_t number = value.data[0] | value.data[1] << 8 | value.data[2] << 16 |
                                static_cast<uint32_t>(value.data[3]) << 24;
        out += line + "dword:" + hexText(number, 8) + "\n";
    } else {
        line += value.type == registry_type::kBinary ? std::string("hex:")
                                                     : "hex(" + hexText(value.type, 1) + "):";
        appendHexData(out, std::move(line), value.data);
    }
}

void appendVerbatim(std::string &out, const std::vector<std::string> &lines) {
    for (const std::string &line : lines) {
        out += line + "\n";
    }
    // Kept lines that end in a backslash would swallow whatever follows them.
    if (!lines.empty() && endsWithContinuation(lines.back())) {
        out += "\n";
    }
}

}  // namespace

std::string writeRegText(const RegTextDocument &document) {
    std::string out(kRegTextHeader);
    out += "\n";
    appendVerbatim(out, document.preamble);
    for (const RegTextSection &section : document.sections()) {
        out += "\n";
        if (section.foreign) {
            out += section.header + "\n";
        } else {
            out += "[HKEY_LOCAL_MACHINE";
            out += section.path.empty() ? std::string() : "\\" + section.path;
            out += "]\n";
        }
        for (const SectionEntry &entry : section.entries()) {
            if (entry.isValue) {
                appendValue(out, entry.value);
            } else {
                appendVerbatim(out, entry.lines);
            }
        }
    }
    out += "\n";
    return out;
}

}  // namespace korvex::platform
