#pragma once

#include <QColor>

namespace volmik::expected
{

// The disc's two colours, as a pupil sees them.
inline const QColor lime(0, 255, 0);
inline const QColor red(255, 0, 0);

} // namespace volmik::expected
