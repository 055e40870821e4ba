#include "platform/hive/staletemporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <memory>

namespace korvex::platform {

namespace {

constexpr std::size_t kUniqueCharacters = 6;  // the XXXXXX of mkstemp

bool isTemporaryCopyName(const std::string &name, const std::string &hiveName) {
    const std::string prefix = "." + hiveName + ".";
    if (name.size() != prefix.size() + kUniqueCharacters ||
        name.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    for (std::size_t index = prefix.size(); index < name.size(); ++index) {
        if (std::isalnum(static_cast<unsigned char>(name[index])) == 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string temporaryCopyPattern(const std::string &folder, const std::string &hiveName) {
    return folder + "/." + hiveName + "." + std::string(kUniqueCharacters, 'X');
}

void removeStaleTemporaryCopies(const std::string &folder, const std::string &hiveName) {
    const std::unique_ptr<DIR, int (*)(DIR *)> directory(::opendir(folder.c_str()), ::closedir);
    if (!directory) {
        return;
    }
    const int folderFd = ::dirfd(directory.get());
    while (const dirent *entry = ::readdir(directory.get())) {
        const std::string name = entry->d_name;
        struct stat status {};
        // mkstemp makes regular files; anything else of that name is not a copy of ours.
        if (isTemporaryCopyName(name, hiveName) &&
            ::fstatat(folderFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode)) {
            ::unlinkat(folderFd, name.c_str(), 0);
        }
    }
}

}  // namespace korvex::platform
