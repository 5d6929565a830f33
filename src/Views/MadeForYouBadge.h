#pragma once

#include <QFont>
#include <QPixmap>

// The maker's badge: three small fir trees, a heart and "Made for you" over "with care", white
// on a green-to-blue pill. Drawn with the application's font at twice its size, as the packaged
// pictures are, so its words stay sharp and readable at their natural size.
QPixmap madeForYouBadge(const QFont& font);
