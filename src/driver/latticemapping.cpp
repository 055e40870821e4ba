#include "driver/latticemapping.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "driver/gridmapping.h"

namespace korvex::driver {

namespace {

constexpr size_t kMinimumLines = 3;
// Within this much of a cell's parameter square a point counts as inside it, so that
// a point on a shared edge is not lost to rounding between two cells.
constexpr double kInsideTolerance = 1e-9;
// A corner whose edges are closer than this to a straight line (the sine of the angle
// between them) makes the cell too thin to invert reliably.
constexpr double kMinimumCornerSine = 1e-3;

struct Vector {
    double x;
    double y;
};

Vector operator-(Vector a, Vector b) {
    return {a.x - b.x, a.y - b.y};
}

double cross(Vector a, Vector b) {
    return a.x * b.y - a.y * b.x;
}

double dot(Vector a, Vector b) {
    return a.x * b.x + a.y * b.y;
}

double distanceOutside(double parameter) {
    return std::max({0.0, -parameter, parameter - 1.0});
}

// The root of k2 u^2 + k1 u + k0 = 0 nearest the cell's middle; the quadratic
// degenerates to a linear equation for a parallelogram (k2 = 0). Beyond the cell, where
// no real root may exist, the discriminant is taken as zero, which keeps the answer
// finite and continuous.
double rootNearMiddle(double k2, double k1, double k0) {
    const double discriminant = std::max(0.0, k1 * k1 - 4.0 * k2 * k0);
    const double q = -0.5 * (k1 + std::copysign(std::sqrt(discriminant), k1));
    if (q == 0.0) {
        return 0.0;
    }
    const double linearRoot = k0 / q;
    if (k2 == 0.0) {
        return linearRoot;
    }
    const double otherRoot = q / k2;
    return std::fabs(otherRoot - 0.5) < std::fabs(linearRoot - 0.5) ? otherRoot : linearRoot;
}

}  // namespace

std::optional<LatticeMapping> LatticeMapping::of(const std::vector<PacketPoint> &points) {
    std::set<int> columns;
    std::set<int> rows;
    std::set<uint8_t> codes;
    for (const PacketPoint &point : points) {
        columns.insert(point.code >> 4);
        rows.insert(point.code & 0x0F);
        codes.insert(point.code);
    }
    if (columns.size() < kMinimumLines || rows.size() < kMinimumLines ||
        codes.size() != points.size() || points.size() != columns.size() * rows.size()) {
        return std::nullopt;
    }
    LatticeMapping lattice;
    for (const int column : columns) {
        lattice.targetX_.push_back(gridPositionOf(static_cast<uint8_t>(column << 4 | 1)).x);
    }
    for (const int row : rows) {
        lattice.targetY_.push_back(gridPositionOf(static_cast<uint8_t>(0x10 | row)).y);
    }
    lattice.raw_.resize(points.size());
    for (const PacketPoint &point : points) {
        const auto column =
            static_cast<size_t>(std::distance(columns.begin(), columns.find(point.code >> 4)));
        const auto row =
            static_cast<size_t>(std::distance(rows.begin(), rows.find(point.code & 0x0F)));
        lattice.raw_[row * columns.size() + column] =
            Raw{static_cast<double>(point.x), static_cast<double>(point.y)};
    }
    if (!lattice.cellsAreSound()) {
        return std::nullopt;
    }
    return lattice;
}

const LatticeMapping::Raw &LatticeMapping::rawAt(size_t column, size_t row) const {
    return raw_[row * targetX_.size() + column];
}

// Every cell must be strictly convex and wound the same way as the first: then each
// cell's bilinear map can be inverted and neighbouring cells do not overlap.
bool LatticeMapping::cellsAreSound() const {
    double winding = 0.0;
    for (size_t row = 0; row + 1 < targetY_.size(); ++row) {
        for (size_t column = 0; column + 1 < targetX_.size(); ++column) {
            const Raw corners[4] = {rawAt(column, row), rawAt(column + 1, row),
                                    rawAt(column + 1, row + 1), rawAt(column, row + 1)};
            for (size_t corner = 0; corner < 4; ++corner) {
                const Raw &at = corners[corner];
                const Raw &next = corners[(corner + 1) % 4];
                const Raw &previous = corners[(corner + 3) % 4];
                const Vector in{at.x - previous.x, at.y - previous.y};
                const Vector out{next.x - at.x, next.y - at.y};
                const double lengths = std::sqrt(dot(in, in) * dot(out, out));
                const double turn = cross(in, out);
                if (lengths == 0.0 || std::fabs(turn) < kMinimumCornerSine * lengths) {
                    return false;
                }
                if (winding == 0.0) {
                    winding = turn;
                }
                if ((turn > 0.0) != (winding > 0.0)) {
                    return false;
                }
            }
        }
    }
    return true;
}

// Solves p = p00 + u b + v c + u v d for (u, v), with b and c the cell's edges from its
// first corner and d the twist that makes it differ from a parallelogram.
LatticeMapping::CellPlace LatticeMapping::placeIn(size_t column, size_t row, double x,
                                                  double y) const {
    const Raw &r00 = rawAt(column, row);
    const Raw &r10 = rawAt(column + 1, row);
    const Raw &r01 = rawAt(column, row + 1);
    const Raw &r11 = rawAt(column + 1, row + 1);
    const Vector p00{r00.x, r00.y};
    const Vector b = Vector{r10.x, r10.y} - p00;
    const Vector c = Vector{r01.x, r01.y} - p00;
    const Vector d{r00.x - r10.x - r01.x + r11.x, r00.y - r10.y - r01.y + r11.y};
    const Vector h = Vector{x, y} - p00;
    // h - u b is parallel to c + u d, which gives a quadratic in u alone.
    const double u = rootNearMiddle(cross(b, d), cross(b, c) - cross(h, d), -cross(h, c));
    const Vector along{c.x + u * d.x, c.y + u * d.y};
    const double alongLength = dot(along, along);
    const double v =
        alongLength == 0.0 ? 0.0 : dot(Vector{h.x - u * b.x, h.y - u * b.y}, along) / alongLength;
    return CellPlace{u, v, std::hypot(distanceOutside(u), distanceOutside(v))};
}

GridPosition LatticeMapping::map(double x, double y) const {
    const size_t lastColumn = targetX_.size() - 2;
    const size_t lastRow = targetY_.size() - 2;
    size_t bestColumn = 0;
    size_t bestRow = 0;
    CellPlace best{0.0, 0.0, std::numeric_limits<double>::infinity()};
    // Cells in a fixed order, the first that holds the point wins. A point that none
    // holds, beyond the measured area or lost to rounding on a shared edge, takes the
    // cell it lies nearest to in the cells' own coordinates: a border cell outside,
    // either neighbour on an edge.
    for (size_t row = 0; row <= lastRow && best.outside > kInsideTolerance; ++row) {
        for (size_t column = 0; column <= lastColumn; ++column) {
            const CellPlace place = placeIn(column, row, x, y);
            if (place.outside < best.outside) {
                best = place;
                bestColumn = column;
                bestRow = row;
                if (place.outside <= kInsideTolerance) {
                    break;
                }
            }
        }
    }
    const double left = targetX_[bestColumn];
    const double top = targetY_[bestRow];
    return GridPosition{left + best.u * (targetX_[bestColumn + 1] - left),
                        top + best.v * (targetY_[bestRow + 1] - top)};
}

}  // namespace korvex::driver
