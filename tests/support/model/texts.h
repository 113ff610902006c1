#pragma once

#include <QString>

namespace volmik
{

// The game's messages, written out apart from the game so that a test can catch a change.

inline const QString imprecisionText =
    QStringLiteral("Le placement n'est pas assez pr\u00e9cis. D\u00e9calez le point A.");

inline const QString wrongText = QStringLiteral("Non, regardez");

// 0 <= score <= 10
inline QString finalText(int score)
{
    return QStringLiteral("C'est termin\u00e9, votre score est %1 sur 10").arg(score);
}

} // namespace volmik
