#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "app/usermessages.h"

namespace korvex::test {

// Runs velmora's entry in this process and keeps what it reported.
class EntryRunner {
public:
    // Boxes as "title|text", in the order shown.
    std::vector<std::string> boxes;
    std::ostringstream output;
    std::ostringstream errors;
    // Whether the control panel opened; the runner closes it as the window's close button
    // would, so that the run ends.
    bool controlPanelOpened = false;

    int run(const std::vector<std::string> &arguments);

private:
    class RecordingMessages : public app::UserMessages {
    public:
        explicit RecordingMessages(std::vector<std::string> &boxes) : boxes_(boxes) {}
        void information(const QString &title, const QString &text) override;

    private:
        std::vector<std::string> &boxes_;
    };
    RecordingMessages messages_{boxes};
};

inline constexpr const char *kGlobalKey = "SOFTWARE\\Quillmoor\\CurrentVersion\\Global";

// Creates the global key in the hive KORVEX_REGISTRY names, with CalTimeOut 1.
bool createGlobalKey();
// The global advancedView value as text, or "none" when it is absent.
std::string globalAdvancedView();

}  // namespace korvex::test
