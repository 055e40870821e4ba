#pragma once

namespace korvex::devmgmt::exit_code {

// Results of the dispatcher and of every command.
inline constexpr int kDone = 0;
inline constexpr int kRestartNeeded = 1;  // done, but the system must restart
inline constexpr int kFailed = 2;
inline constexpr int kUsage = 3;

}  // namespace korvex::devmgmt::exit_code
