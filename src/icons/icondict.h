#ifndef VELORIX_ICONS_ICONDICT_H
#define VELORIX_ICONS_ICONDICT_H

#include "icons/icontables.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>

// The cache of one icon table: hands out the table's pictures by name and
// variant, made once and kept. The icon store owns one per table.
class IconDict
{
public:
    IconDict(const std::vector<IconTableEntry>& table, int sizeCode);

    int SizeCode() const { return m_SizeCode; }
    // The picture under the name in a variant (0 normal, 1 disabled, 2
    // plain); null, with a warning, when the table does not hold the name.
    QImage findImage(const QString& name, int variant);
    QPixmap findPixmap(const QString& name, int variant);
    // Keeps a copy under the name; an existing name warns and keeps the old.
    void addImage(const QImage& image, const QString& name);
    void addPixmap(const QPixmap& pixmap, const QString& name);
    void Clear();

    // For tests: how often the table itself was searched.
    int TableSearches() const { return m_TableSearches; }

private:
    const std::vector<IconTableEntry>& m_Table;
    int m_SizeCode;
    QHash<QString, QImage> m_Images;
    QHash<QString, QPixmap> m_Pixmaps;
    int m_TableSearches = 0;
};

#endif
