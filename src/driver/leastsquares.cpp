#include "driver/leastsquares.h"

#include <algorithm>
#include <cmath>

namespace korvex::driver {

std::optional<std::array<std::vector<double>, 2>> leastSquares(
    const std::vector<FitSample> &samples, size_t terms) {
    if (terms == 0 || samples.size() < terms) {
        return std::nullopt;
    }
    // The normal equations as an augmented matrix with one right-hand side per quantity.
    const size_t width = terms + 2;
    std::vector<std::vector<double>> matrix(terms, std::vector<double>(width, 0.0));
    for (const FitSample &sample : samples) {
        for (size_t row = 0; row < terms; ++row) {
            for (size_t column = 0; column < terms; ++column) {
                matrix[row][column] += sample.basis[row] * sample.basis[column];
            }
            matrix[row][terms] += sample.basis[row] * sample.observed[0];
            matrix[row][terms + 1] += sample.basis[row] * sample.observed[1];
        }
    }
    // The basis is meant to be of order one over the points, so a pivot this small
    // relative to the samples' count means a combination the points leave undetermined.
    const double tolerance = 1e-9 * static_cast<double>(samples.size());
    for (size_t pivot = 0; pivot < terms; ++pivot) {
        size_t best = pivot;
        for (size_t row = pivot + 1; row < terms; ++row) {
            if (std::fabs(matrix[row][pivot]) > std::fabs(matrix[best][pivot])) {
                best = row;
            }
        }
        if (std::fabs(matrix[best][pivot]) < tolerance) {
            return std::nullopt;
        }
        std::swap(matrix[pivot], matrix[best]);
        for (size_t row = 0; row < terms; ++row) {
            if (row == pivot) {
                continue;
            }
            const double factor = matrix[row][pivot] / matrix[pivot][pivot];
            for (size_t column = pivot; column < width; ++column) {
                matrix[row][column] -= factor * matrix[pivot][column];
            }
        }
    }
    std::array<std::vector<double>, 2> coefficients{std::vector<double>(terms),
                                                    std::vector<double>(terms)};
    for (size_t row = 0; row < terms; ++row) {
        coefficients[0][row] = matrix[row][terms] / matrix[row][row];
        coefficients[1][row] = matrix[row][terms + 1] / matrix[row][row];
    }
    return coefficients;
}

}  // namespace korvex::driver
