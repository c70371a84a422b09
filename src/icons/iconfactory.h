#ifndef VELORIX_ICONS_ICONFACTORY_H
#define VELORIX_ICONS_ICONFACTORY_H

#include <QObject>
#include <QPixmap>
#include <QString>

// The icon store that hands out the program's icons by name, a child of the
// application object created on first use. Until the program's own icon
// tables are built in it serves the style's standard message-box pictures.
class IconFactory : public QObject
{
    Q_OBJECT

public:
    explicit IconFactory(QObject* parent = nullptr);

    // The named icon at the size of an icon use (0 menu, 1 tool, 2 palette,
    // 3 a fixed 32 pixels) in a variant (0 normal, 1 disabled, 2 plain); a
    // null pixmap, with a warning, for an icon the store does not hold.
    QPixmap findPixmapForUse(int use, const QString& name, int variant);
};

// The single icon store.
IconFactory* GlobalIconFactory();

#endif
