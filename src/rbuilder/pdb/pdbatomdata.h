#ifndef VELORIX_RBUILDER_PDB_PDBATOMDATA_H
#define VELORIX_RBUILDER_PDB_PDBATOMDATA_H

#include <QString>
#include <QVector>

// What a PDB file says about one atom: residue, chain, numbers, atom name,
// backbone role, biological-unit origin and the secondary-structure items
// its residue belongs to.
class CPDBAtomData
{
public:
    CPDBAtomData() = default;

    bool operator==(const CPDBAtomData& other) const;
    bool operator!=(const CPDBAtomData& other) const { return !(*this == other); }
    // Every member but the backbone role at its default.
    bool IsEmpty() const;
    void Clear() { *this = CPDBAtomData(); }

    QString ChainIDText() const;
    QString InsertionCodeText() const;
    // Sets the serial number and its text, padded with zeros to 7 digits.
    void SetSerialNumber(int serial);
    // The serial text, or a label such as "A_12[B]_ALA" or "12_ALA".
    QString ResidueLabel(bool serial) const;
    QString ResidueNumberText() const;
    // The atom name; with mapSpecial an apostrophe reads P and an asterisk S.
    QString AtomName(bool mapSpecial) const;
    // Takes residue name, chain, number and insertion code from a residue
    // key ("%s %c%4d%c"); a key that does not parse clears the record.
    void SetResidueFromText(const QString& key);

    int StructureItemCount() const { return m_StructureItems.size(); }
    int StructureItem(int position) const;
    bool HasStructureItem(int item) const { return m_StructureItems.contains(item); }
    void AddStructureItem(int item);
    void ClearStructureItems() { m_StructureItems.clear(); }
    // Follows the deletion of structure items: drops them and renumbers the
    // items behind them.
    void RemoveStructureItems(const QVector<int>& deleted);

    int m_ResidueIndex = 0; // 1-based position of the residue key; 0 none
    QString m_ResidueName;
    char m_ChainID = 0;
    int m_ResidueNumber = 0;
    int m_SerialNumber = 0;
    QString m_SerialText;
    int m_AtomRole = 0; // 1 alpha carbon, 2 backbone nitrogen, 3 carbonyl carbon
    QString m_AtomName;
    char m_InsertionCode = 0;
    int m_BioUnitOperation = -1; // -1 = read from the file
    char m_SourceChainID = 0;
    QVector<int> m_StructureItems;
};

// A residue reference such as "12", "12A", "12_B" or "12AB".
QString& FormatResidueNumber(QString& text, int number, char insertionCode, char chainID);
// The inverse of FormatResidueNumber; false for a text that is no reference.
bool ParseResidueNumber(const QString& text, int& number, char& insertionCode, char& chainID);

#endif
