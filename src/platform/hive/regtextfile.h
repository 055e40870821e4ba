#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/hive/regtextdocument.h"
#include "platform/system/uniquefd.h"

namespace korvex::platform {

// What tells one version of the hive file from another: a rewrite replaces the
// file (new inode), an edit in place changes its size or modification time.
struct FileVersion {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const FileVersion &other) const;
};

// The hive file on disk. Reads take no lock and parse only a version of the file
// they have not seen; within one registry operation the file is checked only once; writes are a
// read-modify-write under an exclusive flock on a lock file beside the hive, and replace the hive
// by an atomic rename. Safe to share between threads.
class RegTextFile {
public:
    using Change = std::function<long(RegTextDocument &)>;

    explicit RegTextFile(std::string path);

    const std::string &path() const { return path_; }

    // The tree of the file as it is now: kFileNotFound when there is no hive yet,
    // kAccessDenied when it may not be read.
    long load(std::shared_ptr<const RegTextDocument> &document) const;
    // Applies `change` to the newest tree and writes the result unless the change
    // reports an error; creates the hive (and its folder) when there is none.
    long update(const Change &change) const;
    // kSuccess when this process may rewrite the hive: write permission on the
    // file, if it exists, and on its folder.
    long checkWritable() const;
    // The same, checked once per registry operation (registryoperation.h).
    long checkWritableOnce() const;

    uint64_t parseCount() const;
    uint64_t fileOpenCount() const;

private:
    // The lock file is empty; anything much larger was not made by a writer.
    static constexpr std::size_t kMaxLockFileBytes = 4096;
    long checkLockFile(int lockFd) const;
    long open(UniqueFd &fd, FileVersion &version) const;
    void reportProblem(const char *problem) const;
    // The tree already checked in this operation, if any.
    bool cachedIn(uint64_t operation, std::shared_ptr<const RegTextDocument> &document) const;
    // Reads and parses the open file; the caller holds the mutex.
    long parse(int fd, const FileVersion &version, RegTextDocument &document,
               bool &unchanged) const;
    long loadWorkingCopy(RegTextDocument &document) const;
    long writeLocked(RegTextDocument document) const;
    void remember(const FileVersion &version,
                  std::shared_ptr<const RegTextDocument> document) const;

    std::string path_;
    std::string folder_;
    std::string lockPath_;

    mutable std::mutex mutex_;
    mutable bool haveCached_ = false;
    mutable FileVersion cachedVersion_;
    mutable std::shared_ptr<const RegTextDocument> cached_;
    mutable uint64_t parseCount_ = 0;
    // The registry operation in which the cached tree was last found current; 0 none.
    mutable uint64_t checkedIn_ = 0;
    mutable uint64_t writableCheckedIn_ = 0;
    mutable long writableResult_ = 0;
    mutable std::atomic<uint64_t> fileOpenCount_{0};
};

}  // namespace korvex::platform
