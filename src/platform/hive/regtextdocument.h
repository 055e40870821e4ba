#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/hive/registry.h"

namespace korvex::platform {

struct NamedValue {
    std::string name;  // empty for the default value ("@")
    RegistryValue value;
};

// One item of a section in file order: a value, or lines kept exactly as they
// stood because they could not be read (or are comments), so that rewriting the
// hive never throws away what someone put there.
struct SectionEntry {
    bool isValue = false;
    NamedValue value;
    std::vector<std::string> lines;
};

class RegTextSection {
public:
    // Path below HKEY_LOCAL_MACHINE in the spelling it was created with; empty for
    // the machine key itself.
    std::string path;
    // A section outside HKEY_LOCAL_MACHINE or with a header we cannot read: it is
    // carried through untouched (header line and entries) and never looked up.
    bool foreign = false;
    std::string header;

    const std::vector<SectionEntry> &entries() const { return entries_; }
    const NamedValue *findValue(std::string_view name) const;
    // Replaces the value in place, keeping the name's first spelling, or appends it.
    void setValue(NamedValue value);
    bool deleteValue(std::string_view name);
    void keepLines(std::vector<std::string> lines);

private:
    std::vector<SectionEntry> entries_;
    // Keys written by programs hold thousands of values; finding one by name
    // must not mean a walk over all of them.
    std::unordered_map<std::string, std::size_t> valueIndex_;  // folded name -> entry
};

// The parsed hive: sections in file order plus the lines before the first one.
// Keys exist when they have a section or when a section lies below them, as the
// parents of a key always exist. Paths and value names compare ASCII
// case-insensitively.
class RegTextDocument {
public:
    std::vector<std::string> preamble;
    // What could not be read, one text per problem with its line number.
    std::vector<std::string> warnings;

    const std::vector<RegTextSection> &sections() const { return sections_; }

    RegTextSection *findSection(std::string_view path);
    const RegTextSection *findSection(std::string_view path) const;
    bool keyExists(std::string_view path) const;
    // The key's section, created with those of its missing parents. A new section
    // goes right after its parent's subtree, so related keys stay together.
    RegTextSection &createKey(std::string_view path);
    // Removes the key and everything below it; false when it did not exist.
    bool deleteKey(std::string_view path);
    // Names of the direct subkeys in the order they first appear.
    std::vector<std::string> subkeyNames(std::string_view path) const;

    // Adds a section read from a file; a second section of the same key joins the
    // first one.
    RegTextSection &addSection(std::string path);
    void addForeignSection(std::string header);
    RegTextSection &lastSection() { return sections_.back(); }

private:
    // The spelling of an existing key, from its own section or from one below it.
    std::string existingSpelling(std::string_view path) const;
    std::size_t insertionPoint(std::string_view parentPath) const;
    void rebuildIndex();

    std::vector<RegTextSection> sections_;
    std::unordered_map<std::string, std::size_t> index_;  // folded path -> section
};

std::string foldCase(std::string_view text);
bool equalsFolded(std::string_view left, std::string_view right);

}  // namespace korvex::platform
