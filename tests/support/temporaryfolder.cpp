/*
 * Creates a uniquely named folder on construction and deletes its whole tree on destruction.
 */
#include "support/temporaryfolder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace korvex::test {

TemporaryFolder::TemporaryFolder() {
    const char *base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/korvex-test-XXXXXX";
    // mkdtemp overwrites the X characters in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = name.data();
}

TemporaryFolder::~TemporaryFolder() {
    // The error_code overload reports failures without throwing, which a destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace korvex::test
