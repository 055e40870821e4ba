#pragma once

#include <ostream>

#include "app/usermessages.h"

namespace korvex::app {

// Where the entry reports: its boxes, the words of a configured command line, and
// the notes about parts of the program this build does not have.
struct EntryOutput {
    UserMessages &messages;
    std::ostream &output;
    std::ostream &errors;
};

// The whole run of velmora from the application object to the last teardown;
// returns the process exit code.
int runVelmora(int argc, char **argv, const EntryOutput &out);

}  // namespace korvex::app
