#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>

#include "platform/system/uniquefd.h"

namespace korvex::platform {

// Whatever sits at the path of a file the program reads from outside may not be a file: a
// FIFO blocks an open or a read for ever, a device such as /dev/zero never ends. These open
// only regular files of a sane size, without ever blocking.

// Opens `path` read-only and non-blocking and checks that it is a regular file of at most
// `maxBytes`. Returns 0 or the reason as an errno value: EINVAL when it is not a regular
// file, EFBIG when it is larger. `status` describes the open file.
int openRegularFile(const std::string &path, std::size_t maxBytes, UniqueFd &fd,
                    struct stat &status);

// What a small file of the suite's own in a folder that others can reach (the hive's lock
// file, gandrel's record) must be before it is used: a regular file with one link, no
// larger than `maxBytes`, owned by this user or root. With `folder` (the folder it lies
// in) also by the folder's owner, and, when the folder is shared with its group (group
// write), by any user of that group who made it there. Open such files with
// O_NONBLOCK | O_NOFOLLOW, so that a FIFO planted there never blocks the open. Returns 0
// or the reason as an errno value: EINVAL when it is not a regular file with one link,
// EPERM when someone else owns it, EFBIG when it is larger.
int checkSharedFile(const struct stat &status, std::size_t maxBytes,
                    const struct stat *folder = nullptr);

// Reads an open file to its end; EFBIG when it holds more than `maxBytes` (it grew).
int readWholeFile(int fd, std::size_t maxBytes, std::string &text);

}  // namespace korvex::platform
