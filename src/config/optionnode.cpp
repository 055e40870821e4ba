/*
 * Grows and searches the option tree one path component at a time. Insertion goes through
 * childNamed, which returns the existing child or creates it, while find goes through child and
 * creates nothing. Both look names up in folded form, and childNamed keeps the sibling links in
 * step with the index.
 */
#include "config/optionnode.h"

#include <iterator>

#include "config/optionpath.h"

namespace korvex::config {

OPTION_NODE::OPTION_NODE(std::string name, std::unique_ptr<OPTION_DATA_STRUCTURE> value)
    : name_(std::move(name)), value_(std::move(value)) {}

void OPTION_NODE::insert(std::string_view path, const OPTION_DATA_STRUCTURE &value) {
    OPTION_NODE *node = this;
    PathStep step = firstComponent(path);
    // The first component is dropped unchecked: "ROOT\A\B" sets B below A, and a path without a
    // separator replaces this node's own value.
    while (step.more) {
        step = firstComponent(step.rest);
        node = &node->childNamed(step.component);
    }
    node->value_ = cloneValue(value);
}

const OPTION_NODE *OPTION_NODE::find(std::string_view path) const {
    PathStep step = firstComponent(path);
    if (!namesEqual(step.component, name_)) {
        return nullptr;
    }
    const OPTION_NODE *node = this;
    // An unknown component makes node null and ends the walk; a trailing separator asks for a
    // child with an empty name.
    while (node != nullptr && step.more) {
        step = firstComponent(step.rest);
        node = node->child(step.component);
    }
    return node;
}

const OPTION_NODE *OPTION_NODE::child(std::string_view name) const {
    const auto found = children_.find(foldName(name));
    return found == children_.end() ? nullptr : found->second.get();
}

OPTION_NODE &OPTION_NODE::childNamed(std::string_view name) {
    std::string folded = foldName(name);
    // Finds either the match or the first greater name, which then serves as insertion hint and
    // next sibling: adding "B" between "a" and "c" yields "c".
    auto following = children_.lower_bound(folded);
    if (following != children_.end() && following->first == folded) {
        return *following->second;
    }
    // The index is ordered like the sibling list, so its neighbours are the new
    // node's neighbours in the list.
    OPTION_NODE *next = following == children_.end() ? nullptr : following->second.get();
    // Taken before the insertion, because afterwards std::prev(following) would be the new node
    // itself.
    OPTION_NODE *previous =
        following == children_.begin() ? nullptr : std::prev(following)->second.get();
    auto created =
        std::make_unique<OPTION_NODE>(std::string(name), std::make_unique<OPTION_DATA_STRUCTURE>());
    OPTION_NODE *node = created.get();
    children_.emplace_hint(following, std::move(folded), std::move(created));

    node->nextSibling_ = next;
    if (previous != nullptr) {
        previous->nextSibling_ = node;
        node->backLink_ = previous;
    } else {
        firstChild_ = node;
        node->backLink_ = this;
    }
    if (next != nullptr) {
        next->backLink_ = node;
    }
    return *node;
}

}  // namespace korvex::config
