#pragma once

#include "app/usermessages.h"

namespace korvex::app {

// Modal information boxes without a parent; needs the application object.
class MessageBoxMessages : public UserMessages {
public:
    void information(const QString &title, const QString &text) override;
};

}  // namespace korvex::app
