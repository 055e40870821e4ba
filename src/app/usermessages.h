#pragma once

#include <QString>

namespace korvex::app {

// Where the entry's information boxes go.
class UserMessages {
public:
    virtual ~UserMessages() = default;
    virtual void information(const QString &title, const QString &text) = 0;
};

}  // namespace korvex::app
