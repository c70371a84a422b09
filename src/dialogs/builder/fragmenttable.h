#ifndef VELORIX_DIALOGS_BUILDER_FRAGMENTTABLE_H
#define VELORIX_DIALOGS_BUILDER_FRAGMENTTABLE_H

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// One item of a fragment palette: its name, its button (a text or a bitmap
// file), its fragment file and the cell it takes. Owned by the table's item
// array; the palettes read it.
class CFragmentTableItem
{
public:
    // The name, with its lowest place marker ("%1" .. "%9") replaced by the
    // full name of the element the item carries (none while it carries 0).
    QString Name() const;
    // The fragment file's first line, substituted like the name.
    QString Description() const;
    // The button text of a text item; null for a bitmap item.
    QString ButtonText() const;
    // The bitmap file of a bitmap item; null for a text item.
    QString BitmapFile() const;
    QString FragmentFile() const { return m_FragmentFile; }
    void SetBitmapFile(const QString& file);
    // The button picture: null for a text item or a bitmap that does not
    // load; with an element, its symbol drawn in black at the symbol position
    // with the picture cut away around it. The cached image stays as loaded.
    QPixmap Pixmap();
    // The same picture as an image with its alpha channel.
    QImage PixmapImage();

    QString m_Name;
    QString m_Button;
    QString m_Description;
    QString m_FragmentFile;
    QImage m_Image; // cached bitmap, loaded on first use
    int m_SymbolX = 0;
    int m_SymbolY = 0;
    bool m_IsBitmap = false;
    int m_AtomicNumber = 0;
    int m_Row = -1;
    int m_Column = -1;
};

// The items of one element in an element table, and the one the palette
// last showed for it.
class CElementEntry
{
public:
    // Takes the words that are integers as item indices, in order.
    void SetItems(const QStringList& words);

    std::vector<int> m_Items;
    int m_CurrentItem = -1;
    int m_AtomicNumber = 0;
};

// A palette's fragment table: a ".ftb" list of items with their cells, or an
// ".eftb" list of items with the items each element offers. Owned by the
// palette that shows it; loaded when the palette first builds its buttons.
class CFragmentTable
{
public:
    CFragmentTable(const QString& path, bool loadNow, bool commonFragmentsDirectory);
    ~CFragmentTable();
    CFragmentTable(const CFragmentTable&) = delete;
    CFragmentTable& operator=(const CFragmentTable&) = delete;

    // Clears a loaded table, then takes the path and its directory.
    void SetFile(const QString& path);
    // Reads the table; an element table (".eftb" in the path) is read as one.
    void Load();
    void LoadElementTable();
    void Clear();

    QString Path() const { return m_Path; }
    QString Directory() const { return m_Directory; }
    // The directory that holds the fragment files of the items.
    QString FragmentDirectory() const;
    // True once a load has made the item array, even an empty one.
    bool IsLoaded() const { return m_Items != nullptr; }
    int ItemCount() const { return m_ItemCount; }
    int DefaultItem() const { return m_DefaultItem; }
    int RowExtent() const { return m_RowExtent; }
    int ColumnExtent() const { return m_ColumnExtent; }
    // None outside 0 .. ItemCount() - 1.
    CFragmentTableItem* ItemAt(int index) const;
    int ElementCount() const { return int(m_Elements.size()); }
    // The entry of an element (1-based); none outside the entries.
    const CElementEntry* Element(int element) const;

    // Element look-ups; elements are 1-based, positions index an entry's items.
    int ItemIndex(int element, int position) const;
    int CurrentPosition(int element) const;
    int PositionOf(int element, int item) const;
    CFragmentTableItem* Item(int element, int position) const;
    void SetCurrentItem(int element, int item);
    // Gives the element's items that element and every other item none.
    void SetElement(int element);

private:
    bool AllocateItems(int count, qint64 bytesLeft);
    void ReadItemDescription(CFragmentTableItem& item) const;
    void SetButton(CFragmentTableItem& item, const QString& word) const;

    QString m_Path;
    QString m_Directory;
    std::vector<CElementEntry> m_Elements;
    std::unique_ptr<CFragmentTableItem[]> m_Items;
    int m_DefaultItem = 0;
    int m_ItemCount = 0;
    int m_RowExtent = 0;
    int m_ColumnExtent = 0;
    bool m_CommonFragmentsDirectory = true;
};

#endif
