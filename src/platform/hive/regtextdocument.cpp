#include "platform/hive/regtextdocument.h"

#include <algorithm>

namespace korvex::platform {

namespace {

char foldChar(char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a')
                                                : character;
}

// True for the key at `path` itself and for every key below it.
bool isWithin(std::string_view sectionPath, std::string_view path) {
    if (path.empty()) {
        return true;
    }
    if (sectionPath.size() < path.size() ||
        !equalsFolded(sectionPath.substr(0, path.size()), path)) {
        return false;
    }
    return sectionPath.size() == path.size() || sectionPath[path.size()] == '\\';
}

bool isBelow(std::string_view sectionPath, std::string_view path) {
    return sectionPath.size() != path.size() && isWithin(sectionPath, path);
}

std::string_view parentOf(std::string_view path) {
    const std::size_t separator = path.rfind('\\');
    return separator == std::string_view::npos ? std::string_view() : path.substr(0, separator);
}

}  // namespace

std::string foldCase(std::string_view text) {
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), foldChar);
    return folded;
}

bool equalsFolded(std::string_view left, std::string_view right) {
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(),
                      [](char a, char b) { return foldChar(a) == foldChar(b); });
}

RegTextSection *RegTextDocument::findSection(std::string_view path) {
    const auto found = index_.find(foldCase(path));
    return found == index_.end() ? nullptr : &sections_[found->second];
}

const RegTextSection *RegTextDocument::findSection(std::string_view path) const {
    const auto found = index_.find(foldCase(path));
    return found == index_.end() ? nullptr : &sections_[found->second];
}

bool RegTextDocument::keyExists(std::string_view path) const {
    return path.empty() || !existingSpelling(path).empty();
}

std::string RegTextDocument::existingSpelling(std::string_view path) const {
    if (const RegTextSection *section = findSection(path)) {
        return section->path;
    }
    for (const RegTextSection &section : sections_) {
        if (!section.foreign && isBelow(section.path, path)) {
            return section.path.substr(0, path.size());
        }
    }
    return {};
}

std::size_t RegTextDocument::insertionPoint(std::string_view path) const {
    // A key that so far existed only through its subkeys goes before them.
    for (std::size_t position = 0; position < sections_.size(); ++position) {
        if (!sections_[position].foreign && isWithin(sections_[position].path, path)) {
            return position;
        }
    }
    if (path.empty()) {
        return 0;
    }
    const std::string_view parent = parentOf(path);
    std::size_t position = sections_.size();
    for (std::size_t candidate = 0; candidate < sections_.size(); ++candidate) {
        if (!sections_[candidate].foreign && isWithin(sections_[candidate].path, parent)) {
            position = candidate + 1;
        }
    }
    return position;
}

RegTextSection &RegTextDocument::createKey(std::string_view path) {
    if (RegTextSection *section = findSection(path)) {
        return *section;
    }
    std::string spelled;
    std::size_t start = 0;
    while (true) {
        std::size_t end = path.find('\\', start);
        const bool last = end == std::string_view::npos;
        end = last ? path.size() : end;
        std::string candidate = spelled;
        if (!candidate.empty()) {
            candidate += '\\';
        }
        candidate.append(path.substr(start, end - start));
        const std::string existing = existingSpelling(candidate);
        spelled = existing.empty() ? candidate : existing;
        if (existing.empty() || (last && findSection(spelled) == nullptr)) {
            RegTextSection section;
            section.path = spelled;
            sections_.insert(
                sections_.begin() + static_cast<std::ptrdiff_t>(insertionPoint(spelled)),
                std::move(section));
            rebuildIndex();
        }
        if (last) {
            return *findSection(spelled);
        }
        start = end + 1;
    }
}

bool RegTextDocument::deleteKey(std::string_view path) {
    if (!keyExists(path)) {
        return false;
    }
    std::erase_if(sections_, [path](const RegTextSection &section) {
        return !section.foreign && isWithin(section.path, path);
    });
    rebuildIndex();
    return true;
}

std::vector<std::string> RegTextDocument::subkeyNames(std::string_view path) const {
    std::vector<std::string> names;
    const std::size_t skip = path.empty() ? 0 : path.size() + 1;
    for (const RegTextSection &section : sections_) {
        if (section.foreign || !isBelow(section.path, path)) {
            continue;
        }
        const std::string_view rest = std::string_view(section.path).substr(skip);
        const std::string_view name = rest.substr(0, rest.find('\\'));
        const bool known = std::any_of(names.begin(), names.end(), [name](const std::string &seen) {
            return equalsFolded(seen, name);
        });
        if (!known) {
            names.emplace_back(name);
        }
    }
    return names;
}

RegTextSection &RegTextDocument::addSection(std::string path) {
    if (RegTextSection *section = findSection(path)) {
        return *section;
    }
    index_.emplace(foldCase(path), sections_.size());
    RegTextSection section;
    section.path = std::move(path);
    sections_.push_back(std::move(section));
    return sections_.back();
}

void RegTextDocument::addForeignSection(std::string header) {
    RegTextSection section;
    section.foreign = true;
    section.header = std::move(header);
    sections_.push_back(std::move(section));
}

const NamedValue *RegTextSection::findValue(std::string_view name) const {
    const auto found = valueIndex_.find(foldCase(name));
    return found == valueIndex_.end() ? nullptr : &entries_[found->second].value;
}

void RegTextSection::setValue(NamedValue value) {
    const auto [found, added] = valueIndex_.emplace(foldCase(value.name), entries_.size());
    if (!added) {
        entries_[found->second].value.value = std::move(value.value);
        return;
    }
    SectionEntry entry;
    entry.isValue = true;
    entry.value = std::move(value);
    entries_.push_back(std::move(entry));
}

bool RegTextSection::deleteValue(std::string_view name) {
    const auto found = valueIndex_.find(foldCase(name));
    if (found == valueIndex_.end()) {
        return false;
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(found->second));
    valueIndex_.clear();
    for (std::size_t position = 0; position < entries_.size(); ++position) {
        if (entries_[position].isValue) {
            valueIndex_.emplace(foldCase(entries_[position].value.name), position);
        }
    }
    return true;
}

void RegTextSection::keepLines(std::vector<std::string> lines) {
    SectionEntry entry;
    entry.lines = std::move(lines);
    entries_.push_back(std::move(entry));
}

void RegTextDocument::rebuildIndex() {
    index_.clear();
    for (std::size_t position = 0; position < sections_.size(); ++position) {
        if (!sections_[position].foreign) {
            index_.emplace(foldCase(sections_[position].path), position);
        }
    }
}

}  // namespace korvex::platform
