#include "treedump.h"

#include <string>

#include "config/optionnode.h"
#include "qwctext.h"

namespace korvex::config {

namespace {

std::string valueText(const OPTION_NODE &node) {
    return node.value() == nullptr ? std::string("empty") : formatValue(*node.value());
}

void dumpChildren(const OPTION_NODE &parent, const std::string &parentPath, std::ostream &text) {
    for (const OPTION_NODE *child = parent.firstChild(); child != nullptr;
         child = child->nextSibling()) {
        const std::string path =
            parentPath.empty() ? child->name() : parentPath + '\\' + child->name();
        text << "node " << quoteText(path) << ' ' << valueText(*child) << '\n';
        dumpChildren(*child, path, text);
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
    dumpChildren(store.root(), std::string(), text);
}

}  // namespace korvex::config
