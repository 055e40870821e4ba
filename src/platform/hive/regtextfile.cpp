#include "platform/hive/regtextfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/hive/registryoperation.h"
#include "platform/hive/regtext.h"
#include "platform/hive/staletemporaries.h"
#include "platform/system/regularfile.h"
#include "platform/system/uniquefd.h"

namespace korvex::platform {

namespace {

// A damaged file may be nothing but junk; a screenful says enough.
constexpr std::size_t kMostWarningsShown = 10;
constexpr mode_t kNewHiveMode = 0644;
// In a folder a group shares (set-group-ID, as the package makes the data folder) a
// new hive stays writable for that group.
constexpr mode_t kNewSharedHiveMode = 0664;
constexpr mode_t kNewFolderMode = 0755;
// Far beyond any real machine's hive; what is larger is no hive, and reading it whole
// would only exhaust the memory.
constexpr std::size_t kLargestHive = std::size_t{64} << 20;

long resultOf(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return registry_error::kFileNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return registry_error::kAccessDenied;
        default:
            return registry_error::kRegistryIoFailed;
    }
}

FileVersion versionOf(const struct stat &status) {
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

bool writeAll(int fd, const std::string &text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(fd, text.data() + written, text.size() - written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

long makeFolders(const std::string &folder) {
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string prefix = folder.substr(0, end);
        struct stat status {};
        if (::stat(prefix.c_str(), &status) != 0 && ::mkdir(prefix.c_str(), kNewFolderMode) != 0 &&
            errno != EEXIST) {
            return resultOf(errno);
        }
        if (end == std::string::npos) {
            return registry_error::kSuccess;
        }
    }
}

mode_t newHiveModeIn(const std::string &folder) {
    struct stat status {};
    return ::stat(folder.c_str(), &status) == 0 && (status.st_mode & S_ISGID) != 0
               ? kNewSharedHiveMode
               : kNewHiveMode;
}

void reportWarnings(const std::string &path, const std::vector<std::string> &warnings) {
    for (std::size_t shown = 0; shown < warnings.size() && shown < kMostWarningsShown; ++shown) {
        std::fprintf(stderr, "registry hive %s: %s\n", path.c_str(), warnings[shown].c_str());
    }
    if (warnings.size() > kMostWarningsShown) {
        std::fprintf(stderr, "registry hive %s: %zu more problems\n", path.c_str(),
                     warnings.size() - kMostWarningsShown);
    }
}

}  // namespace

bool FileVersion::operator==(const FileVersion &other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

RegTextFile::RegTextFile(std::string path) : path_(std::move(path)), lockPath_(path_ + ".lock") {
    const std::size_t slash = path_.rfind('/');
    folder_ = slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
}

long RegTextFile::open(UniqueFd &fd, FileVersion &version) const {
    ++fileOpenCount_;
    struct stat status {};
    const int error = openRegularFile(path_, kLargestHive, fd, status);
    if (error == EINVAL || error == EFBIG) {
        reportProblem(error == EINVAL ? "not a regular file" : "too large to be a hive");
    }
    if (error != 0) {
        return resultOf(error);
    }
    version = versionOf(status);
    return registry_error::kSuccess;
}

void RegTextFile::reportProblem(const char *problem) const {
    std::fprintf(stderr, "registry hive %s: %s\n", path_.c_str(), problem);
}

long RegTextFile::parse(int fd, const FileVersion &version, RegTextDocument &document,
                        bool &unchanged) const {
    std::string text;
    if (readWholeFile(fd, kLargestHive, text) != 0) {
        return registry_error::kRegistryIoFailed;
    }
    document = parseRegText(text);
    ++parseCount_;
    reportWarnings(path_, document.warnings);
    // A file edited in place while it was read is not that version any more.
    struct stat after {};
    unchanged = ::fstat(fd, &after) == 0 && versionOf(after) == version;
    return registry_error::kSuccess;
}

long RegTextFile::load(std::shared_ptr<const RegTextDocument> &document) const {
    const uint64_t operation = RegistryOperation::current();
    if (cachedIn(operation, document)) {
        return registry_error::kSuccess;
    }
    UniqueFd fd;
    FileVersion version;
    long result = open(fd, version);
    if (result != registry_error::kSuccess) {
        return result;
    }
    const std::lock_guard lock(mutex_);
    if (haveCached_ && cachedVersion_ == version) {
        checkedIn_ = operation;
        document = cached_;
        return registry_error::kSuccess;
    }
    auto parsed = std::make_shared<RegTextDocument>();
    bool unchanged = false;
    result = parse(fd.get(), version, *parsed, unchanged);
    if (result != registry_error::kSuccess) {
        return result;
    }
    document = parsed;
    if (unchanged) {
        haveCached_ = true;
        cachedVersion_ = version;
        cached_ = std::move(parsed);
        checkedIn_ = operation;
    }
    return registry_error::kSuccess;
}

bool RegTextFile::cachedIn(uint64_t operation,
                           std::shared_ptr<const RegTextDocument> &document) const {
    const std::lock_guard lock(mutex_);
    if (operation == 0 || !haveCached_ || checkedIn_ != operation) {
        return false;
    }
    document = cached_;
    return true;
}

long RegTextFile::checkWritableOnce() const {
    const uint64_t operation = RegistryOperation::current();
    {
        const std::lock_guard lock(mutex_);
        if (operation != 0 && writableCheckedIn_ == operation) {
            return writableResult_;
        }
    }
    const long result = checkWritable();
    const std::lock_guard lock(mutex_);
    writableCheckedIn_ = operation;
    writableResult_ = result;
    return result;
}

long RegTextFile::checkWritable() const {
    if (::faccessat(AT_FDCWD, folder_.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        return resultOf(errno);
    }
    if (::faccessat(AT_FDCWD, path_.c_str(), R_OK | W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
        return registry_error::kAccessDenied;
    }
    return registry_error::kSuccess;
}

long RegTextFile::checkLockFile(int lockFd) const {
    struct stat status {};
    struct stat folder {};
    if (::fstat(lockFd, &status) != 0 || ::stat(folder_.c_str(), &folder) != 0) {
        return resultOf(errno);
    }
    const int error = checkSharedFile(status, kMaxLockFileBytes, &folder);
    if (error != 0) {
        std::fprintf(stderr,
                     "registry hive %s: the lock file %s is not a small regular file of this "
                     "system's users (%s); nothing is written\n",
                     path_.c_str(), lockPath_.c_str(), std::strerror(error));
        return registry_error::kRegistryIoFailed;
    }
    return registry_error::kSuccess;
}

long RegTextFile::update(const Change &change) const {
    long result = makeFolders(folder_);
    if (result != registry_error::kSuccess) {
        return result;
    }
    // The lock file is never replaced, so every writer locks the same inode; a
    // planted link must not make us create a file elsewhere.
    // Opened without blocking and checked before it is locked: a FIFO or a device
    // planted in its place would hang every write.
    const UniqueFd lock(::open(
        lockPath_.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, kNewHiveMode));
    if (!lock.valid()) {
        return resultOf(errno);
    }
    result = checkLockFile(lock.get());
    if (result != registry_error::kSuccess) {
        return result;
    }
    while (::flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            return registry_error::kRegistryIoFailed;
        }
    }
    result = checkWritable();
    if (result != registry_error::kSuccess) {
        return result;
    }
    RegTextDocument working;
    result = loadWorkingCopy(working);
    if (result != registry_error::kSuccess) {
        return result;
    }
    result = change(working);
    if (result != registry_error::kSuccess) {
        return result;
    }
    working.warnings.clear();
    return writeLocked(std::move(working));
}

long RegTextFile::loadWorkingCopy(RegTextDocument &document) const {
    UniqueFd fd;
    FileVersion version;
    const long result = open(fd, version);
    if (result == registry_error::kFileNotFound) {
        return registry_error::kSuccess;
    }
    if (result != registry_error::kSuccess) {
        return result;
    }
    const std::lock_guard lock(mutex_);
    if (haveCached_ && cachedVersion_ == version) {
        document = *cached_;
        return registry_error::kSuccess;
    }
    // The tree is changed and written at once, so it is parsed straight into the
    // working copy rather than shared first.
    bool unchanged = false;
    return parse(fd.get(), version, document, unchanged);
}

long RegTextFile::writeLocked(RegTextDocument document) const {
    struct stat existing {};
    const bool exists = ::stat(path_.c_str(), &existing) == 0;
    const std::size_t slash = path_.rfind('/');
    const std::string hiveName = path_.substr(slash == std::string::npos ? 0 : slash + 1);
    // Under the lock, so any copy left there is a killed writer's.
    removeStaleTemporaryCopies(folder_, hiveName);
    std::string temporary = temporaryCopyPattern(folder_, hiveName);
    const UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.valid()) {
        return resultOf(errno);
    }
    const auto discard = [&temporary](long failure) {
        ::unlink(temporary.c_str());
        return failure;
    };
    if (!writeAll(fd.get(), writeRegText(document)) ||
        ::fchmod(fd.get(), exists ? existing.st_mode & 0777 : newHiveModeIn(folder_)) != 0) {
        return discard(registry_error::kRegistryIoFailed);
    }
    if (exists && (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) &&
        ::fchown(fd.get(), existing.st_uid, existing.st_gid) != 0) {
        // Only root may hand a file to another user; anyone else's rewrite
        // belongs to them, as it would with any editor.
    }
    struct stat written {};
    if (::fsync(fd.get()) != 0 || ::fstat(fd.get(), &written) != 0) {
        return discard(registry_error::kRegistryIoFailed);
    }
    if (::rename(temporary.c_str(), path_.c_str()) != 0) {
        return discard(resultOf(errno));
    }
    // The rename is what other processes see; a folder whose file system cannot
    // flush it is no reason to report the write as failed.
    const UniqueFd folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid()) {
        ::fsync(folder.get());
    }
    remember(versionOf(written), std::make_shared<const RegTextDocument>(std::move(document)));
    return registry_error::kSuccess;
}

void RegTextFile::remember(const FileVersion &version,
                           std::shared_ptr<const RegTextDocument> document) const {
    const std::lock_guard lock(mutex_);
    haveCached_ = true;
    cachedVersion_ = version;
    cached_ = std::move(document);
    // What this process just wrote is the file as it is now.
    checkedIn_ = RegistryOperation::current();
}

uint64_t RegTextFile::parseCount() const {
    const std::lock_guard lock(mutex_);
    return parseCount_;
}

uint64_t RegTextFile::fileOpenCount() const {
    return fileOpenCount_;
}

}  // namespace korvex::platform
