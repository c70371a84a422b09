#include "main/appicon.h"

#include "icons/iconfactory.h"

#include <array>

QPixmap AppIcon(int size)
{
    if (size == 3)
        size = 0;
    if (size < 0 || size > 2)
        return QPixmap();
    // The store's uses by size: menu (small), the fixed 32 pixels, palette.
    static const std::array<int, 3> uses = {0, 3, 2};
    static std::array<QPixmap, 3> cache;
    static std::array<bool, 3> fetched = {false, false, false};
    if (!fetched[size]) {
        cache[size] = GlobalIconFactory()->findPixmapForUse(uses[size], QStringLiteral("appvx"), 2);
        fetched[size] = true;
    }
    return cache[size];
}
