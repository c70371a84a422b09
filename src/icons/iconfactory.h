#ifndef VELORIX_ICONS_ICONFACTORY_H
#define VELORIX_ICONS_ICONFACTORY_H

#include "icons/icondict.h"

#include <QIcon>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <memory>

// The icon store: hands out every icon of menus, tool bars, palettes and
// dialogs by name, size and variant, and caches what it made. A child of the
// application object, made on first use.
class IconFactory : public QObject
{
    Q_OBJECT

public:
    // Icon uses; a use's size code follows the preferences. Use 3 is the
    // fixed 32 pixels of the message boxes.
    enum Use { MenuUse = 0, ToolUse = 1, PaletteUse = 2, MessageBoxUse = 3 };
    // Variants.
    enum Variant { Normal = 0, Disabled = 1, Plain = 2 };

    explicit IconFactory(QObject* parent = nullptr);
    ~IconFactory() override;

    // Size codes -1 (miscellaneous pictures, as stored) and 0 to 3 (16, 24,
    // 32, 48 pixels); any other code warns and uses the 16 pixel table.
    QPixmap findPixmap(int sizeCode, const QString& name, int variant);
    QImage findImage(int sizeCode, const QString& name, int variant);
    QPixmap findPixmapForUse(int use, const QString& name, int variant);
    QImage findImageForUse(int use, const QString& name, int variant);
    // Adds a picture to a table's cache under the name; an invalid size
    // code warns and adds nothing.
    void addPixmap(int sizeCode, const QPixmap& pixmap, const QString& name);
    void addImage(int sizeCode, const QImage& image, const QString& name);

    // An icon with small and large pixmaps for the off and on states (an
    // empty name leaves its state out), normal and disabled forms.
    QIcon makeIconSet(int smallUse, int largeUse, const QString& offName, const QString& onName);
    // The same with only the plain pictures.
    QIcon makePlainIconSet(int smallUse, int largeUse, const QString& offName, const QString& onName);

    int SizeCodeForUse(int use) const;
    // The pixel size of the menu icons and of the tool icons.
    int SmallIconPixels() const { return m_SmallIconPixels; }
    int LargeIconPixels() const { return m_LargeIconPixels; }

    // The cache key (with style suffix) or the table key of a name.
    static QString IconKey(const QString& name, int sizeCode, int variant, bool withStyle);
    // The program-wide style switches; nothing changes them.
    static bool NormalStyle() { return false; }
    static bool DisabledStyle() { return true; }
    static bool AlphaFlattening() { return false; }
    // Fades, greys and stipples a picture towards the disabled palette.
    static void ApplyIconEffect(QImage& image, double weight, bool grey, bool stipple, bool alphaWeighting,
                                bool whiteReplacement);
    // One colour blended with the background b at weight w.
    static QRgb BlendColor(QRgb color, QRgb background, double weight, bool alphaWeighting);

    // For tests: the cache of a size code, or null.
    IconDict* Dict(int sizeCode) const;

signals:
    void sizeChanged();

public slots:
    void factoryDestroyedSlot();
    void loadSizes();

private:
    IconDict* DictFor(int sizeCode, const char* caller);

    std::unique_ptr<IconDict> m_Dicts[5]; // -1, 0, 1, 2, 3
    int m_UseSizeCodes[3] = {0, 0, 2};
    int m_SmallIconPixels = 16;
    int m_LargeIconPixels = 16;
};

// The single icon store.
IconFactory* GlobalIconFactory();

#endif
