#ifndef VELORIX_ICONS_ICONTABLES_H
#define VELORIX_ICONS_ICONTABLES_H

#include <QImage>
#include <QString>
#include <vector>

// One picture built into the program: its stored name (with the size suffix
// of its table), its size, depth (8 with a colour table, or 32) and whether it
// has an alpha channel.
struct IconTableEntry
{
    QString name;
    int width;
    int height;
    int depth;
    bool alpha;
};

// The icon tables by size code: -1 the miscellaneous pictures, 0 to 3 the
// 16, 24, 32 and 48 pixel icons; an empty table for any other code.
const std::vector<IconTableEntry>& IconTable(int sizeCode);
// The table of large pictures (the splash image).
const std::vector<IconTableEntry>& ArtTable();

// The entry stored under the exact (case-sensitive) name, or null.
const IconTableEntry* FindTableEntry(const std::vector<IconTableEntry>& table, const QString& name);

// The entry's picture at its size, depth and alpha, drawn from the image files
// compiled into the program; null when no file holds it.
QImage LoadTableImage(const IconTableEntry& entry);

#endif
