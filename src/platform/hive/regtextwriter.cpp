#include <algorithm>

#include "platform/hive/regtext.h"
#include "platform/hive/regtextsyntax.h"

namespace korvex::platform {

namespace {

// Wrapped hex lines stay within this width, as exports are read in a terminal.
constexpr std::size_t kLineWidth = 78;

void appendQuoted(std::string &out, std::string_view text) {
    out += '"';
    while (true) {
        const std::size_t special = text.find_first_of("\\\"");
        out.append(text.substr(0, special));
        if (special == std::string_view::npos) {
            break;
        }
        out += '\\';
        out += text[special];
        text.remove_prefix(special + 1);
    }
    out += '"';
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
void appendHex(std::string &out, uint32_t number, int width) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    int digits = 1;
    while (digits < 8 && (number >> (4 * digits)) != 0) {
        ++digits;
    }
    for (int position = std::max(digits, width) - 1; position >= 0; --position) {
        out += kDigits[(number >> (4 * position)) & 0xf];
    }
}

void appendHexData(std::string &out, std::size_t lineStart, const std::vector<uint8_t> &data) {
    for (std::size_t position = 0; position < data.size(); ++position) {
        const std::size_t pieceSize = position + 1 < data.size() ? 3 : 2;
        if (out.size() - lineStart + pieceSize + 1 > kLineWidth) {
            out += "\\\n  ";
            lineStart = out.size() - 2;
        }
        appendHex(out, data[position], 2);
        if (pieceSize == 3) {
            out += ',';
        }
    }
    out += '\n';
}

void appendValue(std::string &out, const NamedValue &named) {
    const std::size_t lineStart = out.size();
    if (named.name.empty()) {
        out += '@';
    } else {
        appendQuoted(out, named.name);
    }
    out += '=';
    const RegistryValue &value = named.value;
    if (writableAsText(value)) {
        const auto *text = reinterpret_cast<const char *>(value.data.data());
        appendQuoted(out, std::string_view(text, value.data.size() - 1));
        out += '\n';
    } else if (value.type == registry_type::kDWord && value.data.size() == 4) {
        const uint32_t number = uint32_t{value.data[0]} | uint32_t{value.data[1]} << 8 |
                                uint32_t{value.data[2]} << 16 | uint32_t{value.data[3]} << 24;
        out += "dword:";
        appendHex(out, number, 8);
        out += '\n';
    } else {
        if (value.type == registry_type::kBinary) {
            out += "hex:";
        } else {
            out += "hex(";
            appendHex(out, value.type, 1);
            out += "):";
        }
        appendHexData(out, lineStart, value.data);
    }
}

void appendVerbatim(std::string &out, const std::vector<std::string> &lines) {
    for (const std::string &line : lines) {
        out += line;
        out += '\n';
    }
    // Kept lines that end in a backslash would swallow whatever follows them.
    if (!lines.empty() && endsWithContinuation(lines.back())) {
        out += '\n';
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
