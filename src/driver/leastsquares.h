#pragma once

#include <array>
#include <optional>
#include <vector>

namespace korvex::driver {

// One observation of a least-squares fit: the basis functions' values at a point and
// the two quantities observed there (the two axes share the basis).
struct FitSample {
    std::vector<double> basis;
    std::array<double, 2> observed;
};

// The coefficients, one vector per observed quantity, of the fit over the first
// `terms` basis functions that leaves the least squared residue; nullopt when the
// samples do not determine them (too few, or all alike along some combination of the
// basis functions, as when points coincide or lie on a line).
std::optional<std::array<std::vector<double>, 2>> leastSquares(
    const std::vector<FitSample> &samples, size_t terms);

}  // namespace korvex::driver
