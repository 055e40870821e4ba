#pragma once

#include <QJsonObject>
#include <optional>
#include <string>

#include "setup/controllersetup.h"

namespace korvex::emu {

// Scenarios state only what differs from a default world: both drivers present and
// ready, one USB controller. Each controller entry is merged over the default
// controller of its kind; IDs, units and instance names that it leaves out are
// chosen so that they do not clash with the others.
std::optional<Scenario> parseScenario(const QJsonObject &json, std::string &error);
std::optional<Scenario> loadScenarioFile(const std::string &path, std::string &error);
std::optional<Scenario> parseScenarioText(const std::string &text, std::string &error);

// A controller added at run time; `existing` gives the IDs and units already taken.
std::optional<ControllerSetup> parseControllerEntry(const QJsonObject &json,
                                                    const std::vector<ControllerSetup> &existing,
                                                    std::string &error);

}  // namespace korvex::emu
