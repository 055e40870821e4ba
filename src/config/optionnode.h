#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "config/optiondatastructure.h"

namespace korvex::config {

// A named node of the configuration tree holding one value. Siblings are linked in
// ascending order of their case-folded names, each with a back link to the previous
// sibling or, for a first child, to the parent. Beside that list every node keeps an
// index of its children by folded name, which also owns them, so that insertion and
// lookup find a sibling without walking the list.
class OPTION_NODE {
public:
    OPTION_NODE(std::string name, std::unique_ptr<OPTION_DATA_STRUCTURE> value);
    OPTION_NODE(const OPTION_NODE &) = delete;
    OPTION_NODE &operator=(const OPTION_NODE &) = delete;

    // Nothing in this system sets the flag; a loaded file is taken as stored.
    bool scrambled() const { return scrambled_; }
    const std::string &name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // Null when the node was given a value that cannot be copied.
    const OPTION_DATA_STRUCTURE *value() const { return value_.get(); }
    void setValue(std::unique_ptr<OPTION_DATA_STRUCTURE> value) { value_ = std::move(value); }

    const OPTION_NODE *backLink() const { return backLink_; }
    const OPTION_NODE *firstChild() const { return firstChild_; }
    const OPTION_NODE *nextSibling() const { return nextSibling_; }

    // The first component of path stands for this node, whatever it is called: the
    // rest names the node below it that takes a copy of value. Missing nodes on the
    // way are created with empty values.
    void insert(std::string_view path, const OPTION_DATA_STRUCTURE &value);
    // The node that path names when its first component is this node's name.
    const OPTION_NODE *find(std::string_view path) const;
    // The child whose name equals name case-insensitively, as a walk of the
    // siblings would find it.
    const OPTION_NODE *child(std::string_view name) const;

private:
    OPTION_NODE &childNamed(std::string_view name);

    bool scrambled_ = false;
    std::string name_;
    std::unique_ptr<OPTION_DATA_STRUCTURE> value_;
    OPTION_NODE *backLink_ = nullptr;
    OPTION_NODE *firstChild_ = nullptr;
    OPTION_NODE *nextSibling_ = nullptr;
    std::map<std::string, std::unique_ptr<OPTION_NODE>, std::less<>> children_;
};

}  // namespace korvex::config
