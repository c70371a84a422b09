#ifndef VELORIX_ICONS_ARTFACTORY_H
#define VELORIX_ICONS_ARTFACTORY_H

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QString>

// The store of large pictures (the splash image): hands them out by name and
// keeps what it made. A child of the application object, made on first use.
class CArtFactory : public QObject
{
    Q_OBJECT

public:
    explicit CArtFactory(QObject* parent = nullptr);
    ~CArtFactory() override;

    // The named picture; null, with a warning, when there is none.
    QImage findImage(const QString& name);
    QPixmap findPixmap(const QString& name);
    // Keeps a copy under the name; an existing name warns and keeps the old.
    void addImage(const QImage& image, const QString& name);
    void addPixmap(const QPixmap& pixmap, const QString& name);

public slots:
    void factoryDestroyedSlot();

private:
    QHash<QString, QImage> m_Images;
    QHash<QString, QPixmap> m_Pixmaps;
};

// The single store of large pictures.
CArtFactory* GlobalArtFactory();

#endif
