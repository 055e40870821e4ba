#include "treedump.h"

#include <string>

#include "config/optionnode.h"
#include "config/optionpath.h"
#include "qwctext.h"

namespace korvex::config {

namespace {

std::string valueText(const OPTION_NODE &node) {
    return node.value() == nullptr ? std::string("empty") : formatValue(*node.value());
}

// The path the loader takes back to this node: relative to the root, unless the loader would
// read it as one that begins with the root's name (which an empty root name always is).
std::string pathInFile(const std::string &relative, const std::string &rootName) {
    return isQualified(relative, rootName) ? rootName + '\\' + relative : relative;
}

// `parentPath` is null for the root's children: a parent whose name is empty has an empty
// path too, and its children stay below it.
void dumpChildren(const OPTION_NODE &parent, const std::string *parentPath,
                  const std::string &rootName, std::ostream &text) {
    for (const OPTION_NODE *child = parent.firstChild(); child != nullptr;
         child = child->nextSibling()) {
        const std::string path =
            parentPath == nullptr ? child->name() : *parentPath + '\\' + child->name();
        text << "node " << quoteText(pathInFile(path, rootName)) << ' ' << valueText(*child)
             << '\n';
        dumpChildren(*child, &path, rootName, text);
    }
}

}  // namespace

void dumpOptionFile(const OPTION_FILE &store, std::ostream &text) {
    const OptionFileHeader &header = store.header();
    text << "header " << formatHexBytes(header.leadingBytes.data(), header.leadingBytes.size())
         << '\n';
    text << "version "
         << quoteText(std::string_view(reinterpret_cast<const char *>(header.version.data()),
                                       header.version.size()))
         << '\n';
    text << "root " << quoteText(store.root().name()) << ' ' << valueText(store.root()) << '\n';
    dumpChildren(store.root(), nullptr, store.root().name(), text);
}

}  // namespace korvex::config
