#include "main/app/appicon.h"

#include "icons/iconfactory.h"

#include <array>
#include <memory>

namespace {
// Freed at shutdown, possibly after the GUI part of the application: freeing
// makes no new pixmap.
std::array<std::unique_ptr<QPixmap>, 3>& IconCache()
{
    static std::array<std::unique_ptr<QPixmap>, 3> cache;
    return cache;
}
} // namespace

QPixmap AppIcon(int size)
{
    if (size == 3)
        size = 0;
    if (size < 0 || size > 2)
        return QPixmap();
    // The store's 16, 32 and 48 pixel tables.
    static const std::array<int, 3> storeSizes = {0, 2, 3};
    std::unique_ptr<QPixmap>& icon = IconCache()[size_t(size)];
    if (!icon)
        icon = std::make_unique<QPixmap>(
            GlobalIconFactory()->findPixmap(storeSizes[size_t(size)], QStringLiteral("appvx"), IconFactory::Plain));
    return *icon;
}

void FreeAppIcons()
{
    for (std::unique_ptr<QPixmap>& icon : IconCache())
        icon.reset();
}
