#pragma once

#include <optional>
#include <string>

namespace korvex::script {

class JXTInterfaceLua;

// The two firmware procedures as the Flash and Legacy tables call them, through
// the host's link, output and debugLevel.
// Boot-loader reports; 0 when the file was sent, 1 when it could not be read.
int flashByReports(JXTInterfaceLua &host, const std::string &fileName);
// Framed byte pairs; 0 at the end, 255 on a version mismatch or a boot loader
// that never answered, nothing when the file could not be read.
std::optional<int> flashByBytes(JXTInterfaceLua &host, const std::string &fileName);

}  // namespace korvex::script
