/*
 * Keeps pictures by name in two caches, one of images and one of pixmaps. A pixmap request that
 * misses its own cache goes through findImage, which loads from the art table, so one load serves
 * both kinds. The shared instance is held in a QPointer and created again if asked for after its
 * destruction.
 */
#include "icons/artfactory.h"

#include "icons/icontables.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
QPointer<CArtFactory>& ArtFactoryInstance()
{
    static QPointer<CArtFactory> instance;
    return instance;
}
} // namespace

CArtFactory::CArtFactory(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("art_factory"));
}

CArtFactory::~CArtFactory()
{
    factoryDestroyedSlot();
}

QImage CArtFactory::findImage(const QString& name)
{
    const auto cached = m_Images.constFind(name);
    if (cached != m_Images.constEnd())
        return *cached;
    const IconTableEntry* entry = FindTableEntry(ArtTable(), name);
    const QImage image = entry ? LoadTableImage(*entry) : QImage();
    // A failed lookup is not remembered, so asking again searches the table and warns again.
    if (image.isNull()) {
        qWarning("CArtFactory::findImage( %s ) image not found", qUtf8Printable(name));
        return QImage();
    }
    m_Images.insert(name, image);
    return image;
}

QPixmap CArtFactory::findPixmap(const QString& name)
{
    const auto cached = m_Pixmaps.constFind(name);
    if (cached != m_Pixmaps.constEnd())
        return *cached;
    const QImage image = findImage(name);
    if (image.isNull()) {
        qWarning("CArtFactory::findPixmap( %s ) image not found", qUtf8Printable(name));
        return QPixmap();
    }
    const QPixmap pixmap = QPixmap::fromImage(image);
    m_Pixmaps.insert(name, pixmap);
    return pixmap;
}

// A name that findImage has already loaded counts as a duplicate too, so a replacement picture has
// to be added before the first lookup.
void CArtFactory::addImage(const QImage& image, const QString& name)
{
    if (m_Images.contains(name)) {
        qWarning("CArtFactory::addImage(%s) duplicate name", qUtf8Printable(name));
        return;
    }
    // The deep copy keeps the stored picture independent of a pixel buffer the caller may own.
    m_Images.insert(name, image.copy());
}

void CArtFactory::addPixmap(const QPixmap& pixmap, const QString& name)
{
    if (m_Pixmaps.contains(name)) {
        qWarning("CArtFactory::addPixmap(%s) duplicate name", qUtf8Printable(name));
        return;
    }
    m_Pixmaps.insert(name, pixmap.copy());
}

void CArtFactory::factoryDestroyedSlot()
{
    m_Images.clear();
    m_Pixmaps.clear();
    // Only the shared instance resets the pointer; destroying another factory leaves it alone.
    if (ArtFactoryInstance() == this)
        ArtFactoryInstance() = nullptr;
}

CArtFactory* GlobalArtFactory()
{
    if (!ArtFactoryInstance())
        ArtFactoryInstance() = new CArtFactory(QCoreApplication::instance());
    return ArtFactoryInstance();
}
