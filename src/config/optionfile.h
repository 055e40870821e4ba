#pragma once

// Public surface of the configuration store; the value and node classes live in
// optiondatastructure.h and optionnode.h.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/optiondatastructure.h"
#include "config/optionfilehandle.h"

namespace korvex::config {

class OPTION_NODE;

// The six bytes in front of the root's name.
struct OptionFileHeader {
    std::array<uint8_t, 3> leadingBytes{};  // not interpreted
    std::array<uint8_t, 3> version{};       // ASCII
};

class OPTION_FILE {
public:
    // Creates the root ("ROOT", empty value) and loads the named file; an empty
    // name means "default.qwc" in the current directory.
    explicit OPTION_FILE(const std::string &fileName = std::string());
    // Creates the root and loads what the open handle holds, with no other file
    // tried.
    explicit OPTION_FILE(OptionFileHandle &source);
    ~OPTION_FILE();
    OPTION_FILE(const OPTION_FILE &) = delete;
    OPTION_FILE &operator=(const OPTION_FILE &) = delete;

    // Type code of the value at path and a copy of it; 0 and no copy when the path
    // names no node or the node has no value. A path longer than the file can hold
    // (199 characters, with the root's name in front where it is relative) names
    // nothing, like a path that the loader refused.
    uint32_t findValue(const std::string &path, std::unique_ptr<OPTION_DATA_STRUCTURE> *copy) const;
    // Each returns the type code and sets out when the node holds that type;
    // otherwise 0 with out unchanged (also when out is null).
    uint32_t getBool(const std::string &path, uint8_t *out) const;
    uint32_t getDWord(const std::string &path, uint32_t *out) const;
    uint32_t getString(const std::string &path, std::string *out) const;
    uint32_t getUnknown(const std::string &path, std::vector<uint8_t> *out) const;

    // Sets the value at path to a copy of value, creating missing nodes.
    void insertValue(const std::string &path, const OPTION_DATA_STRUCTURE &value);

    const OPTION_NODE &root() const;
    // As read from the file; zeros where the file held less.
    const OptionFileHeader &header() const { return header_; }

private:
    void load(OptionFileHandle &source);
    const OPTION_NODE *lookup(const std::string &path) const;
    template <typename Value>
    const Value *valueAt(const std::string &path) const;

    std::unique_ptr<OPTION_NODE> root_;
    OptionFileHeader header_;
};

}  // namespace korvex::config
