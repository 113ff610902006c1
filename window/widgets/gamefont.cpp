/*
 * Builds the game's font at a pixel size, registering the carried font once beforehand, when the
 * build carries one and the system lacks the family, and substituting it for that family.
 */
#include "gamefont.h"

#include <QFontDatabase>
#include <QStringList>

namespace volmik
{

namespace
{

const QString family = QStringLiteral("Comic Sans MS");

void standInCarriedFont()
{
#ifdef VOLMIK_CARRIES_FONT
    if (QFontDatabase::families().contains(family, Qt::CaseInsensitive))
        return;
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/volmik/fonts/carried.otf"));
    const QStringList carried = QFontDatabase::applicationFontFamilies(id);
    if (!carried.isEmpty())
        QFont::insertSubstitution(family, carried.first());
#endif
}

} // namespace

QFont gameFont(int pixelSize)
{
    // The static runs the registration only on the first call, so the substitution exists before
    // any font asks for the family.
    static const bool once = (standInCarriedFont(), true);
    Q_UNUSED(once);
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace volmik
