/*
 * Picks where messages go from one environment variable, then passes that sink and the standard
 * streams to runVelmora, whose result becomes the exit code.
 */
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include "app/messageboxmessages.h"
#include "app/standarderrormessages.h"
#include "app/velmoraentry.h"

int main(int argc, char **argv) {
    // Scripts and unattended tests have nobody to close a box.
    const char *toStandardError = std::getenv("KORVEX_MESSAGES_TO_STDERR");
    std::unique_ptr<korvex::app::UserMessages> messages;
    // Only the exact text "1" selects standard error; an unset or empty variable keeps the boxes.
    if (toStandardError != nullptr && std::strcmp(toStandardError, "1") == 0) {
        messages = std::make_unique<korvex::app::StandardErrorMessages>();
    } else {
        messages = std::make_unique<korvex::app::MessageBoxMessages>();
    }
    return korvex::app::runVelmora(argc, argv,
                                   korvex::app::EntryOutput{*messages, std::cout, std::cerr});
}
