#include "dialogs/pdb/pdbeditors.h"

#include "dialogs/tables/table.h"
#include "rbuilder/molecule/molecule.h"

namespace {

Qt::WindowFlags TopLevelFlags(bool topLevel)
{
    if (!topLevel)
        return Qt::WindowFlags();
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
           | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
}

} // namespace

CPDBTableEditor::CPDBTableEditor(QWidget* parent, const char* name, bool topLevel, const QString& title)
    : QMainWindow(parent, TopLevelFlags(topLevel))
    , m_Title(title)
{
    if (name)
        setObjectName(QLatin1String(name));
    m_Table = new TTable(true, this, "pdb_table");
    setCentralWidget(m_Table);
    setCaption(QString());
}

void CPDBTableEditor::setCaption(const QString& text)
{
    setWindowTitle(text + m_Title);
}

void CPDBTableEditor::SetMolecule(CMolecule* molecule)
{
    if (m_Molecule)
        disconnect(m_Molecule.data(), nullptr, this, nullptr);
    m_Molecule = molecule;
    if (molecule) {
        connect(molecule, &CMolecule::signalUpdate, this, &CPDBTableEditor::MoleculeUpdatedSlot);
        connect(molecule, &QObject::destroyed, this, &CPDBTableEditor::MoleculeDestroyedSlot);
    }
    MoleculeUpdatedSlot();
}

void CPDBTableEditor::SetColumnView(int mode)
{
    if (mode == 0 || mode == 1)
        m_ColumnViewMode = mode;
    MoleculeUpdatedSlot();
}

void CPDBTableEditor::MoleculeUpdatedSlot()
{
    m_Table->viewport()->update();
}

void CPDBTableEditor::MoleculeDestroyedSlot()
{
    m_Molecule = nullptr;
    MoleculeUpdatedSlot();
}

void CPDBTableEditor::CloseSlot()
{
    hide();
}

CPDBResidueEditor::CPDBResidueEditor(QWidget* parent, const char* name, bool topLevel)
    : CPDBTableEditor(parent, name, topLevel, QStringLiteral("PDB Residue Editor"))
{
}

CPDBSecondaryStructureEditor::CPDBSecondaryStructureEditor(QWidget* parent, const char* name, bool topLevel)
    : CPDBTableEditor(parent, name, topLevel, QStringLiteral("PDB Secondary Structure Editor"))
{
}

void SavePDBResidueEditorSettings()
{
}

void SavePDBSecondaryStructureEditorSettings()
{
}
