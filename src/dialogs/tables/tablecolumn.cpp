/*
 * Holds the descriptor of one table column: its data type, title, default text, choice lists,
 * editing flags and a sample text for its width. Both value constructors start from the same
 * defaults, while copying and assignment share one member-by-member routine. The width sample and
 * the edit type of the column's items are worked out from the stored fields, so the data type has
 * to be set before the sample is chosen.
 */
#include "dialogs/tables/tablecolumn.h"

CTableColumn::CTableColumn()
{
    SetDefaults();
}

CTableColumn::CTableColumn(unsigned dataType, bool emptyAllowed, bool editable, int columnId, const QString& title,
                           bool readOnly, int cellKind, bool multiRowEdit)
{
    // Must come first: the number, default text, both lists, the flag and the width sample have no
    // parameter and keep their defaults, so the sample stays empty here.
    SetDefaults();
    m_dataType = dataType;
    m_emptyAllowed = emptyAllowed;
    m_editable = editable;
    m_columnId = columnId;
    m_title = title;
    m_readOnly = readOnly;
    m_cellKind = cellKind;
    m_multiRowEdit = multiRowEdit;
}

CTableColumn::CTableColumn(const CTableColumn& other)
{
    CTableColumn::Copy(other);
}

CTableColumn::~CTableColumn() = default;

CTableColumn& CTableColumn::operator=(const CTableColumn& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

bool CTableColumn::operator==(const CTableColumn& other) const
{
    return m_dataType == other.m_dataType && m_number == other.m_number && m_defaultText == other.m_defaultText
           && m_choices == other.m_choices && m_secondList == other.m_secondList && m_flag == other.m_flag
           && m_emptyAllowed == other.m_emptyAllowed && m_columnId == other.m_columnId
           && m_multiRowEdit == other.m_multiRowEdit && m_title == other.m_title && m_readOnly == other.m_readOnly
           && m_widthSample == other.m_widthSample && m_cellKind == other.m_cellKind;
}

bool CTableColumn::operator!=(const CTableColumn& other) const
{
    return !(*this == other);
}

// Has to name the same fields as SetDefaults; one left out would keep its old value after an
// assignment.
void CTableColumn::Copy(const CTableColumn& other)
{
    m_dataType = other.m_dataType;
    m_number = other.m_number;
    m_defaultText = other.m_defaultText;
    m_choices = other.m_choices;
    m_secondList = other.m_secondList;
    m_flag = other.m_flag;
    m_emptyAllowed = other.m_emptyAllowed;
    m_editable = other.m_editable;
    m_columnId = other.m_columnId;
    m_multiRowEdit = other.m_multiRowEdit;
    m_title = other.m_title;
    m_readOnly = other.m_readOnly;
    m_widthSample = other.m_widthSample;
    m_cellKind = other.m_cellKind;
}

void CTableColumn::SetDefaults()
{
    m_dataType = 0;
    m_number = 0;
    m_defaultText.clear();
    m_choices.clear();
    m_secondList.clear();
    m_flag = true;
    m_emptyAllowed = false;
    m_editable = false;
    // -1 marks a column that was given no id.
    m_columnId = -1;
    m_multiRowEdit = false;
    m_title.clear();
    m_readOnly = false;
    m_widthSample.clear();
    m_cellKind = 0;
}

// Types outside 2 to 15 get two blanks; type 12, for example, gets the long decimal sample. A
// later type change leaves the sample as it was until this runs again.
void CTableColumn::SetWidthSampleByType()
{
    if (m_dataType >= 2 && m_dataType <= 4)
        m_widthSample = QStringLiteral(" A ");
    else if (m_dataType >= 5 && m_dataType <= 11)
        m_widthSample = QStringLiteral(" 1234567 ");
    else if (m_dataType == 12 || m_dataType == 13)
        m_widthSample = QStringLiteral(" -123.456789023 ");
    else if (m_dataType == 14 || m_dataType == 15)
        m_widthSample = QStringLiteral(" ABCDEFG ");
    else
        m_widthSample = QStringLiteral("  ");
}

// Read-only wins over editable: with both set the result is Never, as it is for a default column,
// which is not editable.
TBaseTableItem::EditType CTableColumn::ItemEditType() const
{
    return m_readOnly || !m_editable ? TBaseTableItem::Never : TBaseTableItem::WhenCurrent;
}
