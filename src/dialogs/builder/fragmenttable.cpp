/*
 * Keeps the items of a palette table and, for element tables, the items each element offers, and
 * answers look-ups on them. SetFile must come before Load, which reads the path it stores. An
 * element entry holds item indices, so a look-up goes from element and position through ItemIndex
 * to the item array; arguments out of range end in -1 or null. Item pointers stay valid until
 * Clear frees the array.
 */
#include "dialogs/builder/fragmenttable.h"
#include "utils/core/trace.h"

#include <QFileInfo>
#include <algorithm>

CFragmentTable::CFragmentTable(const QString& path, bool loadNow, bool commonFragmentsDirectory)
    : m_CommonFragmentsDirectory(commonFragmentsDirectory)
{
    SetFile(path);
    if (loadNow)
        Load();
}

CFragmentTable::~CFragmentTable()
{
    m_Path.clear();
    m_Directory.clear();
    Clear();
}

void CFragmentTable::SetFile(const QString& path)
{
    // Clear comes before the new path is set, so its trace names the table being dropped.
    if (IsLoaded())
        Clear();
    m_Path = path;
    m_Directory = QFileInfo(path).path();
}

QString CFragmentTable::FragmentDirectory() const
{
    // Element tables always keep their fragments beside them.
    if (m_CommonFragmentsDirectory || m_Path.contains(QLatin1String(".eftb")))
        return m_Directory + QStringLiteral("/fragments/");
    // baseName stops at the first dot: "/lib/rings.ftb" gives "/lib/rings_fragments/".
    return m_Directory + QLatin1Char('/') + QFileInfo(m_Path).baseName() + QStringLiteral("_fragments/");
}

void CFragmentTable::Clear()
{
    qCDebug(VelorixTrace, "Deleting Fragment Table: %s", qPrintable(m_Path));
    m_Items.reset();
    m_Elements.clear();
    m_DefaultItem = 0;
    m_ItemCount = 0;
    m_RowExtent = 0;
    m_ColumnExtent = 0;
}

CFragmentTableItem* CFragmentTable::ItemAt(int index) const
{
    if (!m_Items || index < 0 || index >= m_ItemCount)
        return nullptr;
    return &m_Items[size_t(index)];
}

const CElementEntry* CFragmentTable::Element(int element) const
{
    if (element < 1 || element > int(m_Elements.size()))
        return nullptr;
    return &m_Elements[size_t(element - 1)];
}

int CFragmentTable::ItemIndex(int element, int position) const
{
    const CElementEntry* entry = Element(element);
    if (!entry || position < 0 || position >= int(entry->m_Items.size()))
        return -1;
    const int index = entry->m_Items[size_t(position)];
    // SetItems takes any integer, so an index without an item in the table is caught here.
    return (index >= 0 && index < m_ItemCount) ? index : -1;
}

int CFragmentTable::CurrentPosition(int element) const
{
    const CElementEntry* entry = Element(element);
    if (!entry || entry->m_CurrentItem < 0)
        return -1;
    // m_CurrentItem is an item index, not a position: with items 4, 7, 9 and current item 7 the
    // result is 1.
    return PositionOf(element, entry->m_CurrentItem);
}

int CFragmentTable::PositionOf(int element, int item) const
{
    const CElementEntry* entry = Element(element);
    if (!entry)
        return -1;
    const auto found = std::find(entry->m_Items.begin(), entry->m_Items.end(), item);
    return found == entry->m_Items.end() ? -1 : int(found - entry->m_Items.begin());
}

CFragmentTableItem* CFragmentTable::Item(int element, int position) const
{
    return ItemAt(ItemIndex(element, position));
}

void CFragmentTable::SetCurrentItem(int element, int item)
{
    if (!Element(element))
        return;
    // An item that the element does not offer is stored as -1, meaning no current item.
    m_Elements[size_t(element - 1)].m_CurrentItem = PositionOf(element, item) >= 0 ? item : -1;
}

void CFragmentTable::SetElement(int element)
{
    const CElementEntry* entry = Element(element);
    // An unknown element changes nothing: the items keep the numbers they carry.
    if (!entry)
        return;
    for (int i = 0; i < m_ItemCount; ++i)
        m_Items[size_t(i)].m_AtomicNumber = 0;
    for (int index : entry->m_Items) {
        if (CFragmentTableItem* item = ItemAt(index))
            item->m_AtomicNumber = element;
    }
}

void CElementEntry::SetItems(const QStringList& words)
{
    m_Items.clear();
    for (const QString& word : words) {
        bool isNumber = false;
        const int index = word.toInt(&isNumber);
        // Other words are dropped and later positions move up: "3 x 5" gives items 3 and 5.
        if (isNumber)
            m_Items.push_back(index);
    }
}
