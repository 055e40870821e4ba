/*
 * Runs device commands with both output streams directed to temporary files, then returns their
 * text with the exit code.
 */
#include "capturedrun.h"

#include <cstdio>
#include <vector>

namespace korvex::test {

namespace {

std::string readBack(std::FILE *file) {
    std::string text;
    // Writing left the position at the end, so reading must start over.
    std::rewind(file);
    char buffer[4096];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, count);
    }
    std::fclose(file);
    return text;
}

}  // namespace

CapturedRun runCommands(platform::DeviceTree &tree, std::initializer_list<const char *> words,
                        const devmgmt::Dispatcher::Restart &restart) {
    std::FILE *out = std::tmpfile();
    std::FILE *err = std::tmpfile();
    CapturedRun run;
    // Without both streams nothing runs, and the default code -1 is returned.
    if (out == nullptr || err == nullptr) {
        return run;
    }
    devmgmt::Dispatcher dispatcher(tree, restart, out, err);
    const std::vector<const char *> argv(words);
    run.code = dispatcher.run(static_cast<int>(argv.size()), argv.data());
    // readBack also closes the stream, so it can be called once per stream.
    run.out = readBack(out);
    run.err = readBack(err);
    return run;
}

}  // namespace korvex::test
