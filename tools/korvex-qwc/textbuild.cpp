/*
 * Turns lines of text into writes to an option file. buildOptionFile feeds the lines to a
 * TextBuild, which holds header and version in memory and writes the file's start once: at the
 * root line, before the first node, or at the end of the text, whichever comes first. Node entries
 * follow as their lines are read, and the first problem ends the run.
 */
#include "textbuild.h"

#include "config/optionfile.h"
#include "config/optionfilewriter.h"
#include "config/optionpath.h"
#include "qwctext.h"

namespace korvex::config {

namespace {

constexpr const char *kDefaultRootName = "ROOT";

class TextBuild {
public:
    explicit TextBuild(OptionFileHandle &file) : file_(file) {}

    // Empty when the line was taken, else what is wrong with it.
    std::string takeLine(const std::string &line);
    // Covers a text with neither root nor node lines, which still gets a file start with the
    // default root name and an empty value.
    std::string finish() {
        return rootWritten_ ? std::string() : writeRoot(kDefaultRootName, OPTION_DATA_STRUCTURE());
    }

private:
    std::string takeHeader(const std::vector<TextToken> &tokens);
    std::string takeVersion(const std::vector<TextToken> &tokens);
    std::string takeRoot(const std::vector<TextToken> &tokens);
    std::string takeNode(const std::vector<TextToken> &tokens);
    std::string writeRoot(const std::string &name, const OPTION_DATA_STRUCTURE &value);

    OptionFileHandle &file_;
    // Values for a text that gives no header or version line; writeRoot hands them to the writer.
    OptionFileHeader header_{{0, 0, 0}, {'0', '0', '1'}};
    // Kept after the start is written, because takeNode checks path lengths with this name in
    // front.
    std::string rootName_ = kDefaultRootName;
    bool rootWritten_ = false;
};

std::string TextBuild::takeLine(const std::string &line) {
    std::string error;
    const std::vector<TextToken> tokens = splitTextLine(line, error);
    // The token list is empty both for a blank line and for a failed split, so error has to be
    // looked at first.
    if (!error.empty()) {
        return error;
    }
    if (tokens.empty() || (!tokens[0].quoted && tokens[0].text.starts_with('#'))) {
        return std::string();
    }
    // A quoted first word counts as no keyword and ends at the last message.
    const std::string &keyword = tokens[0].quoted ? std::string() : tokens[0].text;
    if ((keyword == "header" || keyword == "version" || keyword == "root") && rootWritten_) {
        return "\"" + keyword + "\" must come before the first node and only once";
    }
    if (keyword == "header") {
        return takeHeader(tokens);
    }
    if (keyword == "version") {
        return takeVersion(tokens);
    }
    if (keyword == "root") {
        return takeRoot(tokens);
    }
    if (keyword == "node") {
        return takeNode(tokens);
    }
    return "expected header, version, root or node";
}

std::string TextBuild::takeHeader(const std::vector<TextToken> &tokens) {
    const auto bytes = parseHexBytes(tokens, 1);
    if (!bytes || bytes->size() != header_.leadingBytes.size()) {
        return "header takes three hex bytes";
    }
    std::copy(bytes->begin(), bytes->end(), header_.leadingBytes.begin());
    return std::string();
}

std::string TextBuild::takeVersion(const std::vector<TextToken> &tokens) {
    if (tokens.size() != 2 || !tokens[1].quoted ||
        tokens[1].text.size() != header_.version.size()) {
        return "version takes one quoted text of three characters";
    }
    std::copy(tokens[1].text.begin(), tokens[1].text.end(), header_.version.begin());
    return std::string();
}

std::string TextBuild::takeRoot(const std::vector<TextToken> &tokens) {
    if (tokens.size() < 2 || !tokens[1].quoted) {
        return "root takes a quoted name and a value";
    }
    std::string error;
    const auto value = parseValue(tokens, 2, error);
    return value == nullptr ? error : writeRoot(tokens[1].text, *value);
}

std::string TextBuild::takeNode(const std::vector<TextToken> &tokens) {
    if (tokens.size() < 2 || !tokens[1].quoted) {
        return "node takes a quoted path and a value";
    }
    std::string error;
    const auto value = parseValue(tokens, 2, error);
    if (value == nullptr) {
        return error;
    }
    // The value has been parsed by now, so a malformed value does not trigger the default root. As
    // a first line, node "a" dword 5 writes the start with ROOT and an empty value, then the entry
    // a.
    if (!rootWritten_) {
        error = writeRoot(kDefaultRootName, OPTION_DATA_STRUCTURE());
        if (!error.empty()) {
            return error;
        }
    }
    const std::string &path = tokens[1].text;
    if (!fitsLongestPath(path, rootName_)) {
        return "the path is longer than " + std::to_string(kLongestPath) +
               " characters with the root's name in front";
    }
    return writeOptionFileEntry(file_, path, *value) ? std::string() : "cannot write the file";
}

std::string TextBuild::writeRoot(const std::string &name, const OPTION_DATA_STRUCTURE &value) {
    rootName_ = name;
    // From here on takeLine refuses header, version and root, since the start is written from the
    // values held at this point.
    rootWritten_ = true;
    return writeOptionFileStart(file_, header_, name, value) ? std::string()
                                                             : "cannot write the file";
}

}  // namespace

bool buildOptionFile(std::istream &text, OptionFileHandle &file, std::string &error) {
    TextBuild build(file);
    std::string line;
    // Blank and comment lines are counted too, so number matches the line's place in the text.
    for (int number = 1; std::getline(text, line); ++number) {
        const std::string problem = build.takeLine(line);
        if (!problem.empty()) {
            error = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    // A problem found here carries no line number, as it belongs to no line.
    error = build.finish();
    return error.empty();
}

}  // namespace korvex::config
