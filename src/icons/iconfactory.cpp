#include "icons/iconfactory.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QStyle>

namespace {

// Size codes of the icon uses menu, tool and palette until the preferences
// supply them; code 0 is 16 pixels, 1 is 24, 2 is 32, 3 is 48.
constexpr int UseSizeCodes[] = {0, 0, 2};
constexpr int SizeCodePixels[] = {16, 24, 32, 48};

// Use 3 is the fixed 32-pixel size of the message boxes.
int SizeCodeOfUse(int use)
{
    if (use >= 0 && use < 3)
        return UseSizeCodes[use];
    return 2;
}

QStyle::StandardPixmap StandardPictureOf(const QString& name, bool* found)
{
    *found = true;
    if (name == QLatin1String("error"))
        return QStyle::SP_MessageBoxCritical;
    if (name == QLatin1String("question"))
        return QStyle::SP_MessageBoxQuestion;
    if (name == QLatin1String("warning"))
        return QStyle::SP_MessageBoxWarning;
    if (name == QLatin1String("check"))
        return QStyle::SP_DialogApplyButton;
    if (name == QLatin1String("stop"))
        return QStyle::SP_BrowserStop;
    if (name == QLatin1String("appvx"))
        return QStyle::SP_ComputerIcon;
    *found = false;
    return QStyle::SP_CustomBase;
}

} // namespace

IconFactory::IconFactory(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("icon_factory"));
}

QPixmap IconFactory::findPixmapForUse(int use, const QString& name, int variant)
{
    const int sizeCode = SizeCodeOfUse(use);
    const int pixels = SizeCodePixels[sizeCode];
    bool found = false;
    const QStyle::StandardPixmap picture = StandardPictureOf(name, &found);
    QPixmap pixmap;
    if (found && QApplication::style()) {
        const QIcon icon = QApplication::style()->standardIcon(picture);
        pixmap = icon.pixmap(pixels, pixels, variant == 1 ? QIcon::Disabled : QIcon::Normal);
    }
    if (pixmap.isNull())
        qWarning("IconDict::findPixmap%d( %s ) icon not found", sizeCode,
                 qUtf8Printable(name + QStringLiteral("_%1").arg(pixels)));
    return pixmap;
}

IconFactory* GlobalIconFactory()
{
    static QPointer<IconFactory> factory;
    if (!factory)
        factory = new IconFactory(QCoreApplication::instance());
    return factory;
}
