#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace korvex::test {

// Names a table row's test after the row's `name`, with everything but letters and digits
// turned into underscores.
struct CaseName {
    template <typename Row>
    std::string operator()(const testing::TestParamInfo<Row> &row) const {
        std::string name = row.param.name;
        for (char &character : name) {
            if (!std::isalnum(static_cast<unsigned char>(character))) {
                character = '_';
            }
        }
        return name;
    }
};

}  // namespace korvex::test
