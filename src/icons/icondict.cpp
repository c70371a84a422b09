/*
 * Looks up the pictures of one icon table, applies the look of the requested variant and caches
 * the result. A pixmap is made from the image of the same name and variant, so effects are applied
 * in findImage alone. Two keys are in play: the unstyled one addresses the table, the styled one
 * the caches.
 */
#include "icons/icondict.h"

#include "icons/iconfactory.h"

// Keeps a reference to the table, which must therefore outlive this object.
IconDict::IconDict(const std::vector<IconTableEntry>& table, int sizeCode)
    : m_Table(table)
    , m_SizeCode(sizeCode)
{
}

QImage IconDict::findImage(const QString& name, int variant)
{
    // The styled key lets differently styled pictures of one icon lie side by side. The palette
    // and alpha flattening are not part of it, so a cached picture keeps the colours it was made
    // with until Clear.
    const QString cacheKey = IconFactory::IconKey(name, m_SizeCode, variant, true);
    const auto cached = m_Images.constFind(cacheKey);
    if (cached != m_Images.constEnd())
        return *cached;
    const QString plainKey = IconFactory::IconKey(name, m_SizeCode, variant, false);
    ++m_TableSearches;
    const IconTableEntry* entry = FindTableEntry(m_Table, plainKey);
    QImage image = entry ? LoadTableImage(*entry) : QImage();
    if (image.isNull()) {
        qWarning("IconDict::findImage%d( %s ) icon not found", m_SizeCode, qUtf8Printable(plainKey));
        return QImage();
    }
    // Names holding "_m" are mono marks whose white follows the palette.
    const bool mono = name.contains(QLatin1String("_m"));
    double weight = 1.0;
    bool grey = false;
    bool stipple = false;
    if (variant == 0 && IconFactory::NormalStyle()) {
        grey = true;
    } else if (variant == 1 && IconFactory::DisabledStyle()) {
        // A disabled icon keeps a quarter of its own colour over the background. Where normal
        // icons are grey already, grey sets nothing apart, so the stipple is added; mono marks get
        // it in either case.
        weight = 0.25;
        grey = true;
        stipple = IconFactory::NormalStyle() || mono;
    }
    IconFactory::ApplyIconEffect(image, weight, grey, stipple, IconFactory::AlphaFlattening(), mono);
    m_Images.insert(cacheKey, image);
    return image;
}

QPixmap IconDict::findPixmap(const QString& name, int variant)
{
    const QString cacheKey = IconFactory::IconKey(name, m_SizeCode, variant, true);
    const auto cached = m_Pixmaps.constFind(cacheKey);
    if (cached != m_Pixmaps.constEnd())
        return *cached;
    const QImage image = findImage(name, variant);
    if (image.isNull()) {
        qWarning("IconDict::findPixmap%d( %s ) icon not found", m_SizeCode,
                 qUtf8Printable(IconFactory::IconKey(name, m_SizeCode, variant, false)));
        return QPixmap();
    }
    const QPixmap pixmap = QPixmap::fromImage(image);
    m_Pixmaps.insert(cacheKey, pixmap);
    return pixmap;
}

void IconDict::addImage(const QImage& image, const QString& name)
{
    // Added pictures are filed under the unstyled key, the one plain lookups use, and are stored
    // as given, without the icon effect.
    const QString key = IconFactory::IconKey(name, m_SizeCode, 2, false);
    if (m_Images.contains(key)) {
        qWarning("IconDict::addImage%d(%s) duplicate name", m_SizeCode, qUtf8Printable(key));
        return;
    }
    m_Images.insert(key, image.copy());
}

void IconDict::addPixmap(const QPixmap& pixmap, const QString& name)
{
    const QString key = IconFactory::IconKey(name, m_SizeCode, 2, false);
    if (m_Pixmaps.contains(key)) {
        qWarning("IconDict::addPixmap%d(%s) duplicate name", m_SizeCode, qUtf8Printable(key));
        return;
    }
    m_Pixmaps.insert(key, pixmap.copy());
}

void IconDict::Clear()
{
    m_Images.clear();
    m_Pixmaps.clear();
}
