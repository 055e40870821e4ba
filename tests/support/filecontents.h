#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace korvex::test {

// The whole file as text; empty when it cannot be read.
inline std::string fileContents(const std::string &path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace korvex::test
