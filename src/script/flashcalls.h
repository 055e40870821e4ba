#pragma once

#include <optional>
#include <string>

namespace korvex::script {

class JXTInterfaceLua;

// The two firmware procedures as the Flash and Legacy tables call them, through
// the host's link, output and debugLevel.
// Boot-loader reports; 0 when every block was taken, 1 when the file could not be
// read, kFlashStopped when the boot loader did not take a block.
int flashByReports(JXTInterfaceLua &host, const std::string &fileName);
// Framed byte pairs; 0 when every frame was taken, kFlashStopped when one was not,
// 255 on a version mismatch or a boot loader that never answered, nothing when the
// file could not be read.
std::optional<int> flashByBytes(JXTInterfaceLua &host, const std::string &fileName);

}  // namespace korvex::script
