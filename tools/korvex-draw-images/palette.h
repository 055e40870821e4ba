#pragma once

#include <QColor>

namespace korvex::panel {

// One palette for every picture, so the target, the logo and the handles read as one family.
// The brand blue is the acceleration band colour, so the edge page matches the rest.
inline const QColor brandBlue(47, 129, 255);
inline const QColor brandNavy(22, 58, 112);
inline const QColor brandOrange(255, 138, 31);
inline const QColor innerAreaBlue(128, 182, 233);
inline const QColor slateText(30, 42, 56);

}  // namespace korvex::panel
