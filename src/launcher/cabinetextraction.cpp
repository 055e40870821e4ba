#include "launcher/cabinetextraction.h"

#include <fcntl.h>
#include <mspack.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "launcher/terminationsignals.h"

namespace korvex::launcher {

namespace {

struct CabinetFile {
    int descriptor;
};

// File access for libmspack: the cabinet is read where it is, and the one file
// written is created afresh in the target folder. Its read-only descriptor is kept
// so that the launcher runs and deletes exactly what it wrote.
struct CabinetSystem {
    mspack_system base;  // first, so that libmspack's pointer is ours
    int targetFolder;
    platform::UniqueFd created;
};

mspack_file *wrap(int descriptor) {
    return reinterpret_cast<mspack_file *>(new CabinetFile{descriptor});
}

int descriptorOf(mspack_file *file) {
    return reinterpret_cast<CabinetFile *>(file)->descriptor;
}

bool sameFile(int first, int second) {
    struct stat one {};
    struct stat other {};
    return fstat(first, &one) == 0 && fstat(second, &other) == 0 && one.st_dev == other.st_dev &&
           one.st_ino == other.st_ino;
}

// Only a regular file is read: a FIFO or a device in the cabinet's place would
// block the launcher or never end. Opened without blocking to find out.
mspack_file *openCabinet(const char *name) {
    platform::UniqueFd cabinet(open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!cabinet.valid() || fstat(cabinet.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return nullptr;
    }
    const int flags = fcntl(cabinet.get(), F_GETFL);
    if (flags < 0 || fcntl(cabinet.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return nullptr;
    }
    return wrap(cabinet.release());
}

mspack_file *openFile(mspack_system *self, const char *name, int mode) {
    auto *system = reinterpret_cast<CabinetSystem *>(self);
    if (mode == MSPACK_SYS_OPEN_READ) {
        return openCabinet(name);
    }
    if (mode != MSPACK_SYS_OPEN_WRITE || system->created.valid()) {
        return nullptr;
    }
    // O_EXCL with O_NOFOLLOW: whatever already has the name, a link or a file, stays
    // untouched and unused.
    const int descriptor =
        openat(system->targetFolder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
               kInstallerModeWhileWritten);
    if (descriptor < 0) {
        // Most often a launcher started without the rights the installer needs.
        std::fprintf(stderr, "setup: cannot create %s in the common application-data folder: %s\n",
                     name, std::strerror(errno));
        return nullptr;
    }
    platform::UniqueFd reader(
        openat(system->targetFolder, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    // The exact mode, whatever the umask, and a lock that lasts as long as this run
    // or its installer: both tell a later run what a leftover of ours looks like
    // and that this one is not left over.
    if (!reader.valid() || !sameFile(reader.get(), descriptor) ||
        fchmod(descriptor, kInstallerModeWhileWritten) != 0 ||
        flock(reader.get(), LOCK_EX | LOCK_NB) != 0) {
        close(descriptor);
        return nullptr;
    }
    system->created = std::move(reader);
    return wrap(descriptor);
}

void closeFile(mspack_file *file) {
    close(descriptorOf(file));
    delete reinterpret_cast<CabinetFile *>(file);
}

int readFile(mspack_file *file, void *buffer, int bytes) {
    for (;;) {
        const ssize_t count = read(descriptorOf(file), buffer, static_cast<size_t>(bytes));
        if (count >= 0 || errno != EINTR) {
            return static_cast<int>(count);
        }
    }
}

int writeFile(mspack_file *file, void *buffer, int bytes) {
    // An interrupted launcher stops extracting; the half-written installer goes.
    if (pendingTermination() != 0) {
        return -1;
    }
    const auto *data = static_cast<const char *>(buffer);
    size_t written = 0;
    while (written < static_cast<size_t>(bytes)) {
        const ssize_t count =
            write(descriptorOf(file), data + written, static_cast<size_t>(bytes) - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return -1;
        }
        written += static_cast<size_t>(count);
    }
    return bytes;
}

int seekFile(mspack_file *file, off_t offset, int mode) {
    const int whence = mode == MSPACK_SYS_SEEK_START ? SEEK_SET
                       : mode == MSPACK_SYS_SEEK_CUR ? SEEK_CUR
                                                     : SEEK_END;
    return lseek(descriptorOf(file), offset, whence) < 0 ? -1 : 0;
}

off_t tellFile(mspack_file *file) {
    return lseek(descriptorOf(file), 0, SEEK_CUR);
}

// libmspack's remarks about odd cabinets: a damaged one already fails extraction.
void ignoreMessage(mspack_file *, const char *, ...) {}

void *allocate(mspack_system *, size_t bytes) {
    return std::malloc(bytes);
}

void release(void *memory) {
    std::free(memory);
}

void copyBytes(void *source, void *destination, size_t bytes) {
    std::memcpy(destination, source, bytes);
}

// The name as it lands in the target folder: the cabinet's name without folders.
const char *withoutFolder(const char *name) {
    const char *bare = name;
    for (const char *character = name; *character != '\0'; ++character) {
        if (*character == '\\' || *character == '/') {
            bare = character + 1;
        }
    }
    return bare;
}

struct DecompressorDeleter {
    void operator()(mscab_decompressor *decompressor) const {
        mspack_destroy_cab_decompressor(decompressor);
    }
};

}  // namespace

ExtractedInstaller extractInstaller(const std::string &cabinetPath, int targetFolder,
                                    const std::string &installerName) {
    CabinetSystem system{{openFile, closeFile, readFile, writeFile, seekFile, tellFile,
                          ignoreMessage, allocate, release, copyBytes, nullptr},
                         targetFolder,
                         {}};
    int selfTest = 0;
    MSPACK_SYS_SELFTEST(selfTest);
    if (selfTest != MSPACK_ERR_OK) {
        return {};
    }
    const std::unique_ptr<mscab_decompressor, DecompressorDeleter> decompressor(
        mspack_create_cab_decompressor(&system.base));
    if (!decompressor) {
        return {};
    }
    mscabd_cabinet *cabinet = decompressor->open(decompressor.get(), cabinetPath.c_str());
    if (cabinet == nullptr) {
        return {};
    }
    // Of several entries with the installer's name the last one counts: extracting
    // each in turn over the one before would leave the last.
    mscabd_file *chosen = nullptr;
    for (mscabd_file *file = cabinet->files; file != nullptr; file = file->next) {
        if (installerName == withoutFolder(file->filename)) {
            chosen = file;
        }
    }
    const int result = chosen == nullptr ? MSPACK_ERR_OPEN
                                         : decompressor->extract(decompressor.get(), chosen,
                                                                 installerName.c_str());
    decompressor->close(decompressor.get(), cabinet);

    ExtractedInstaller installer(targetFolder, installerName, std::move(system.created));
    // A partly written installer must never run: it goes again at once.
    if (result != MSPACK_ERR_OK || fchmod(installer.descriptor(), kInstallerModeWhenWritten) != 0) {
        return {};
    }
    return installer;
}

}  // namespace korvex::launcher
