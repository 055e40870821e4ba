// Loads generated configuration files of growing size and prints how the load time
// grows against n log n; a loader that walks sibling lists grows with n squared.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "config/optionfile.h"
#include "config/optionfilehandle.h"
#include "config/optionfilewriter.h"

namespace {

using korvex::config::ODS_Bool;
using korvex::config::ODS_DWord;
using korvex::config::ODS_String;
using korvex::config::ODS_Unknown;
using korvex::config::OPTION_DATA_STRUCTURE;

// Owns its value through the base type, so entries can be moved, as the shuffle does, but not
// copied.
struct Entry {
    std::string path;
    std::unique_ptr<OPTION_DATA_STRUCTURE> value;
};

// Pads with zeros up to the width: "Group ", 3 and 2 give "Group 03". A longer number is kept
// whole, and the size check stops the unsigned subtraction from wrapping around.
std::string numbered(const std::string &prefix, size_t number, size_t width) {
    const std::string digits = std::to_string(number);
    return prefix + std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
}

// Paths of five levels below a fixed stem; the three lower ones fan out into many
// siblings, and the entries come in shuffled order so no level is filled in order.
std::vector<Entry> generateEntries(size_t count) {
    const size_t groups = 10;
    // Sections and items both grow with the square root of the count, so sibling lists get longer
    // as files grow: 10 of each for 1000 entries, 100 of each for 100000.
    const auto sections =
        static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(count) / 10)));
    // Rounds up so that groups * sections * items is at least count, which keeps the group number
    // below 10. For 10000 entries there are 32 sections and 10319 / 320 = 32 items, room for
    // 10240.
    const size_t items = (count + groups * sections - 1) / (groups * sections);
    std::vector<Entry> entries;
    entries.reserve(count);
    for (size_t index = 0; index < count; ++index) {
        // Splits the index like digits of a number, so no two entries share a path. With 100000
        // entries, index 98765 becomes item 65, section 87, group 9.
        const size_t item = index % items;
        const size_t section = index / items % sections;
        const size_t group = index / items / sections;
        // Upper and lower case vary between siblings but depend on the number alone, so a given
        // section is spelled the same in all its entries.
        std::string path = "control panel\\config\\" + numbered("Group ", group, 2) + '\\' +
                           numbered(section % 2 == 0 ? "section " : "Section ", section, 4) + '\\' +
                           numbered(item % 3 == 0 ? "VALUE " : "value ", item, 5);
        std::unique_ptr<OPTION_DATA_STRUCTURE> value;
        switch (index % 4) {
            case 0:
                value = std::make_unique<ODS_Bool>(static_cast<uint8_t>(index & 1));
                break;
            case 1:
                value = std::make_unique<ODS_DWord>(static_cast<uint32_t>(index));
                break;
            case 2:
                value = std::make_unique<ODS_String>(numbered("-q 9 -i ", index % 20, 1));
                break;
            default:
                value = std::make_unique<ODS_Unknown>(std::vector<uint8_t>{0x11, 0x81, 0xF1, 0x88});
                break;
        }
        entries.push_back(Entry{std::move(path), std::move(value)});
    }
    // The fixed seed repeats the same order on each run with the same standard library, which
    // keeps timings comparable.
    std::shuffle(entries.begin(), entries.end(), std::mt19937(42));
    return entries;
}

// The start record has to be written before any entry. A failed open, write or close makes the
// result false, and main then stops measuring.
bool writeFile(const std::string &fileName, const std::vector<Entry> &entries) {
    auto file = korvex::config::OptionFileHandle::openForWriting(fileName);
    if (file == nullptr || !korvex::config::writeOptionFileStart(
                               *file, korvex::config::OptionFileHeader{{0, 0, 0}, {'0', '0', '1'}},
                               "ROOT", OPTION_DATA_STRUCTURE())) {
        return false;
    }
    for (const Entry &entry : entries) {
        if (!korvex::config::writeOptionFileEntry(*file, entry.path, *entry.value)) {
            return false;
        }
    }
    return file->close();
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    // The process id keeps runs going on at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("bench-config-load-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::printf("%9s %11s %10s %12s %10s %14s %14s\n", "entries", "file bytes", "load ms",
                "ns/entry", "lookup ms", "load/nlogn", "vs smallest");
    double firstRatio = 0;
    int status = 0;
    for (const size_t count : {size_t{1000}, size_t{10000}, size_t{100000}}) {
        const std::string fileName =
            (folder / ("entries-" + std::to_string(count) + ".qwc")).string();
        const auto entries = generateEntries(count);
        if (!writeFile(fileName, entries)) {
            std::fprintf(stderr, "cannot write %s\n", fileName.c_str());
            status = 1;
            break;
        }
        // Larger than any real load time, so the first round replaces it. The best of three rounds
        // is kept because other work on the machine can only add time.
        double best = 1e9;
        double lookupSeconds = 0;
        size_t found = 0;
        for (int round = 0; round < 3; ++round) {
            const auto start = std::chrono::steady_clock::now();
            // The constructor does the loading, so it is all that the first span covers. The store
            // is destroyed at the end of the round, after both times are taken.
            const korvex::config::OPTION_FILE store(fileName);
            best = std::min(best, secondsSince(start));
            const auto lookupStart = std::chrono::steady_clock::now();
            // Reset each round, so the check below compares one round's hits with count; the
            // lookup time is likewise that of the last round.
            found = 0;
            for (const Entry &entry : entries) {
                found += store.findValue(entry.path, nullptr) != 0 ? 1U : 0U;
            }
            lookupSeconds = secondsSince(lookupStart);
        }
        // A miss turns the exit status to 1 but still prints the row and goes on to larger sizes.
        if (found != count) {
            std::fprintf(stderr, "only %zu of %zu entries found\n", found, count);
            status = 1;
        }
        // Time that grows with n log n keeps this ratio level. From 1000 to 100000 entries n log n
        // grows about 167 times and n squared 10000 times, so a quadratic loader would end near 60
        // in the last column.
        const double nLogN = static_cast<double>(count) * std::log2(static_cast<double>(count));
        const double ratio = best / nLogN;
        // Zero means not yet set; the first size becomes the base, and its own row shows 1.00.
        firstRatio = firstRatio == 0 ? ratio : firstRatio;
        std::printf("%9zu %11ju %10.2f %12.1f %10.2f %14.3e %14.2f\n", count,
                    static_cast<uintmax_t>(std::filesystem::file_size(fileName)), best * 1e3,
                    best * 1e9 / static_cast<double>(count), lookupSeconds * 1e3, ratio,
                    ratio / firstRatio);
    }
    // A failed write leaves the loop by break, so the folder is removed in that case too.
    std::filesystem::remove_all(folder);
    return status;
}
