#pragma once

#include <QString>
#include <string>
#include <vector>

#include "sensorrun.h"

namespace korvex::bench {

// The mean error at every test point over the display, one panel per method, each
// cell coloured on one scale from green (none) to red (the largest of all panels)
// and labelled with its error in pixels.
bool drawErrorMap(const QString &path, const SensorResult &sensor,
                  const std::vector<std::string> &methods);

// RMS error of every method but `none`, pooled over the linear sensors and over the
// non-linear ones, as two bars per method.
bool drawRmsBars(const QString &path, const std::vector<SensorResult> &results);

}  // namespace korvex::bench
