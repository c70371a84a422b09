#ifndef VELORIX_DIALOGS_PDB_PDBEDITORS_H
#define VELORIX_DIALOGS_PDB_PDBEDITORS_H

#include <QMainWindow>
#include <QPointer>

class CMolecule;
class TTable;

// The window frame shared by the two PDB table editors: a top-level tool
// window of a view window, bound to one molecule and following it, with a
// table of the molecule's PDB records. The view window owns it. The table
// stays empty until the editors' columns exist.
class CPDBTableEditor : public QMainWindow
{
    Q_OBJECT

public:
    void SetMolecule(CMolecule* molecule);
    CMolecule* Molecule() const { return m_Molecule.data(); }
    // 1 takes the stored column set, 0 shows every column; any other value
    // only refreshes.
    void SetColumnView(int mode);
    int ColumnViewMode() const { return m_ColumnViewMode; }
    TTable* Table() const { return m_Table; }

public slots:
    // The given text followed by the editor's own title.
    void setCaption(const QString& text);
    void MoleculeUpdatedSlot();
    void MoleculeDestroyedSlot();
    void CloseSlot();

protected:
    CPDBTableEditor(QWidget* parent, const char* name, bool topLevel, const QString& title);

private:
    QString m_Title;
    QPointer<CMolecule> m_Molecule;
    TTable* m_Table = nullptr;
    int m_ColumnViewMode = 1;
};

// One row per residue of the molecule's PDB data.
class CPDBResidueEditor : public CPDBTableEditor
{
    Q_OBJECT

public:
    explicit CPDBResidueEditor(QWidget* parent = nullptr, const char* name = nullptr, bool topLevel = true);
};

// One row per chain, helix, sheet strand or turn of the molecule's PDB data.
class CPDBSecondaryStructureEditor : public CPDBTableEditor
{
    Q_OBJECT

public:
    explicit CPDBSecondaryStructureEditor(QWidget* parent = nullptr, const char* name = nullptr,
                                          bool topLevel = true);
};

// Store the PDB residue and secondary-structure editors' recorded highlight
// options and shown columns; nothing to store until the editors have them.
void SavePDBResidueEditorSettings();
void SavePDBSecondaryStructureEditorSettings();

#endif
