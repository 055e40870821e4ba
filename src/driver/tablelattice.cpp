#include "driver/tablelattice.h"

#include <cmath>
#include <iterator>
#include <set>

namespace korvex::driver {

namespace {

constexpr size_t kMinimumLines = 3;
// A corner whose edges are closer than this to a straight line (the sine of the angle
// between them) makes the cell too thin to count as measured.
constexpr double kMinimumCornerSine = 1e-3;

struct Raw {
    double x;
    double y;
};

// Every cell must be strictly convex and wound the same way as the first: then
// neighbouring cells do not overlap and the table runs one way across the sensor.
bool cellsAreSound(const std::vector<Raw> &raw, size_t columns, size_t rows) {
    const auto at = [&](size_t column, size_t row) { return raw[row * columns + column]; };
    double winding = 0.0;
    for (size_t row = 0; row + 1 < rows; ++row) {
        for (size_t column = 0; column + 1 < columns; ++column) {
            const Raw corners[4] = {at(column, row), at(column + 1, row), at(column + 1, row + 1),
                                    at(column, row + 1)};
            for (size_t corner = 0; corner < 4; ++corner) {
                const Raw &here = corners[corner];
                const Raw &next = corners[(corner + 1) % 4];
                const Raw &previous = corners[(corner + 3) % 4];
                const Raw in{here.x - previous.x, here.y - previous.y};
                const Raw out{next.x - here.x, next.y - here.y};
                const double lengths =
                    std::sqrt((in.x * in.x + in.y * in.y) * (out.x * out.x + out.y * out.y));
                const double turn = in.x * out.y - in.y * out.x;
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

}  // namespace

std::optional<TableLattice> TableLattice::of(const std::vector<PacketPoint> &points) {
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
    std::vector<Raw> raw(points.size());
    for (const PacketPoint &point : points) {
        const auto column =
            static_cast<size_t>(std::distance(columns.begin(), columns.find(point.code >> 4)));
        const auto row =
            static_cast<size_t>(std::distance(rows.begin(), rows.find(point.code & 0x0F)));
        raw[row * columns.size() + column] =
            Raw{static_cast<double>(point.x), static_cast<double>(point.y)};
    }
    if (!cellsAreSound(raw, columns.size(), rows.size())) {
        return std::nullopt;
    }
    return TableLattice{columns.size(), rows.size()};
}

}  // namespace korvex::driver
