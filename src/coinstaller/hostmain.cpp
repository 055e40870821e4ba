// dunmark-host: stands for Windows device installation. Loads the co-installer
// library and calls it as a first installation of a controller does.

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "coinstaller/coinstallerinterface.h"
#include "coinstaller/deviceinstallation.h"

namespace {

// The bare name is also what defaultLibraryPath returns when the program's own location can't be
// read; without a slash in it, dlopen looks through the loader's search path.
constexpr const char *kLibraryName = "libdunmark.so";

// The library installed with this program lies beside it.
std::string defaultLibraryPath() {
    char path[4096] = {};
    // readlink adds no terminating zero, so the string below is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return kLibraryName;
    }
    std::string folder(path, static_cast<size_t>(length));
    // "/opt/a/dunmark-host" gives "/opt/a/" plus the library name; without a slash, npos + 1 wraps
    // to 0 and the folder part is empty.
    return folder.substr(0, folder.rfind('/') + 1) + kLibraryName;
}

int usage(std::FILE *stream, int exitCode) {
    std::fprintf(stream,
                 "usage: dunmark-host [--library PATH]\n"
                 "Calls the co-installer library (default: %s beside this program) as a\n"
                 "first installation of a controller does, and prints each call's result.\n",
                 kLibraryName);
    return exitCode;
}

}  // namespace

int main(int argc, char **argv) {
    std::string library = defaultLibraryPath();
    for (int index = 1; index < argc; ++index) {
        // As the last word, "--library" has no path to take and ends in the usage error with exit
        // code 2.
        if (std::strcmp(argv[index], "--library") == 0 && index + 1 < argc) {
            library = argv[++index];
        } else if (std::strcmp(argv[index], "--help") == 0) {
            return usage(stdout, 0);
        } else {
            return usage(stderr, 2);
        }
    }

    // RTLD_NOW makes an unresolved function fail here, not in the middle of the installation.
    void *handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        std::fprintf(stderr, "dunmark-host: cannot load %s: %s\n", library.c_str(), dlerror());
        return 1;
    }
    auto *coInstaller =
        reinterpret_cast<KorvexCoInstallerEntry *>(dlsym(handle, korvex::coinstaller::kEntryName));
    if (coInstaller == nullptr) {
        std::fprintf(stderr, "dunmark-host: %s has no %s\n", library.c_str(),
                     korvex::coinstaller::kEntryName);
        dlclose(handle);
        return 1;
    }
    const bool installed = korvex::coinstaller::installDevice(*coInstaller, stdout);
    // The entry point lies inside the library, so it is unloaded only after installDevice has
    // returned.
    dlclose(handle);
    return installed ? 0 : 1;
}
