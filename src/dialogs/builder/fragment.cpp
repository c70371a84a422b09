/*
 * Holds the builder's current fragment, reads its molecule on demand and keeps the user's hot atom
 * from one load to the next. GetMolecule reads the file and puts the stored hot atom back; from
 * then on m_Loaded says that molecule and file belong together. Changing the kind, file, label,
 * description or element saves first, under the old values, and then clears the flag, so the next
 * GetMolecule reads again. Save rewrites the file of a custom fragment and, for other kinds,
 * stores the hot atom in the builder settings.
 */
#include "dialogs/builder/fragment.h"

#include "dialogs/builder/builderdata.h"
#include "dialogs/builder/fragmentwriter.h"
#include "dialogs/preferences/prefdata.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/messagebox.h"

namespace {

CBuilderData* PreferencesBuilderData()
{
    CPrefData* preferences = GlobalPrefData();
    return preferences ? preferences->GetBuilderData() : nullptr;
}

} // namespace

CFragment::CFragment(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("builder_action_fragment"));
}

CFragment::~CFragment()
{
    Save();
}

void CFragment::SaveIfLoaded()
{
    Save();
}

void CFragment::SetKind(const QString& kind)
{
    if (kind == m_Kind)
        return;
    // Must come before the assignment, since Save picks its method by m_Kind and files the choice
    // under it.
    SaveIfLoaded();
    m_Kind = kind;
    m_Loaded = false;
}

void CFragment::SetName(const QString& name, const QString& shortName)
{
    if (name == m_Name && shortName == m_ShortName)
        return;
    // With either new name empty, the loaded state is dropped without being saved.
    if (!name.isEmpty() && !shortName.isEmpty())
        SaveIfLoaded();
    m_Name = name;
    m_ShortName = shortName;
    m_Loaded = false;
}

void CFragment::SetDescription(const QString& description)
{
    if (description == m_Description)
        return;
    SaveIfLoaded();
    m_Description = description;
    m_Loaded = false;
}

void CFragment::SetFileName(const QString& file)
{
    if (file == m_File)
        return;
    SaveIfLoaded();
    m_File = file;
    m_Loaded = false;
}

void CFragment::SetLabel(const QString& label)
{
    if (label == m_Label)
        return;
    SaveIfLoaded();
    m_Label = label;
    m_Loaded = false;
}

void CFragment::SetElement(int element)
{
    if (element == m_Element)
        return;
    SaveIfLoaded();
    m_Element = element;
    m_Loaded = false;
}

void CFragment::SetPixmap(const QPixmap& pixmap)
{
    SaveIfLoaded();
    m_Pixmap = pixmap;
}

CMolecule* CFragment::GetMolecule()
{
    if (m_Loaded)
        return m_Molecule.get();
    if (!m_Molecule)
        m_Molecule = std::make_unique<CMolecule>();
    // A failed read leaves m_Loaded false: the next call tries again, and Save does nothing
    // meanwhile. The molecule object is reused for each file, so pointers handed out earlier see
    // the new content.
    if (m_File.isEmpty() || !m_Molecule->ReadFragmentFile(m_Element, m_File))
        return nullptr;
    RestoreHotAtom();
    m_Loaded = true;
    return m_Molecule.get();
}

void CFragment::Save()
{
    // Only a loaded molecule is the file's current content: after Invalidate
    // (the library rewrote or moved the file) writing it back would undo that.
    if (!m_Loaded)
        return;
    if (m_Kind == QLatin1String("custom"))
        WriteFragmentFile();
    else
        StoreHotAtom();
}

void CFragment::RestoreHotAtom()
{
    CBuilderData* settings = PreferencesBuilderData();
    if (!settings || !m_Molecule)
        return;
    const int tag = settings->FragmentHotAtom(m_Kind, m_File);
    // At -1 the molecule keeps the hot atom it was read with.
    if (tag != -1)
        m_Molecule->GetAtomList()->SetHotAtomByTag(tag);
}

void CFragment::StoreHotAtom()
{
    CBuilderData* settings = PreferencesBuilderData();
    if (!settings || !m_Molecule)
        return;
    const CAtomList* atoms = m_Molecule->GetAtomList();
    const CAtom* hot = atoms->FindHotAtom();
    const CAtom* byDefault = atoms->FindDefaultHotAtom();
    // Both positions are stored one higher than their index, so 0 becomes 1.
    if (hot && byDefault)
        settings->StoreFragmentHotAtom(m_Kind, m_File, atoms->IndexOf(hot, false) + 1,
                                       atoms->IndexOf(byDefault, false) + 1);
}

void CFragment::WriteFragmentFile()
{
    // A molecule without atoms is not written, as that would wipe the fragment's file.
    if (!m_Molecule || m_Molecule->GetAtomList()->Count() == 0 || m_File.isEmpty())
        return;
    const QByteArray text = CFragmentWriter::Text(*m_Molecule->GetAtomList(), m_Description, m_ShortName, m_Label,
                                                  CFragmentWriter::FlaggedAtoms);
    // The file is replaced whole or not at all: a failed write keeps the
    // old fragment.
    if (!CFragmentWriter::Save(m_File, text, true))
        report_error_mb(QStringLiteral("Updating Fragment"),
                        QStringLiteral("Cannot open the following fragment file for updating:\n\n     %1").arg(m_File));
}
