#pragma once

#include <cstdio>

#include "app/usermessages.h"

namespace korvex::app {

// Prints each box as "title: text" (just the text when the title is empty), for runs without anyone
// to click the boxes away (scripts, end-to-end tests).
class StandardErrorMessages : public UserMessages {
public:
    explicit StandardErrorMessages(std::FILE *stream = stderr) : stream_(stream) {}
    void information(const QString &title, const QString &text) override;

private:
    std::FILE *stream_;
};

}  // namespace korvex::app
