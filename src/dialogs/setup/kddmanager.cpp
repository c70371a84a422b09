/*
 * Holds two copies of a job description, the active one being edited and the saved one to fall
 * back on, each made on first use. Commit copies active to saved, and Revert copies back unless
 * several editors are counted. LoadFromRegistry and CommitToRegistry work on the active copy, and
 * only the latter carries it over to the saved one.
 */
#include "dialogs/setup/kddmanager.h"

#include "dialogs/setup/duvardialogdata.h"
#include "rbuilder/molecule/molecule.h"

CKDDManager::CKDDManager(QObject* parent, const QString& name)
    : QObject(parent)
{
    setObjectName(name);
}

CKDDManager::~CKDDManager()
{
    // Emitted by hand while both copies still exist; the disconnect then stops QObject's own later
    // signal from reaching the same receivers again.
    emit destroyed(this);
    disconnect();
    delete m_active;
    delete m_saved;
    m_molecule = nullptr;
}

CDuvarDialogData* CKDDManager::SavedData()
{
    if (!m_saved) {
        m_saved = new CDuvarDialogData(this, QStringLiteral("saved_korvadialogdata"));
        m_saved->SetMolecule(m_molecule);
        m_saved->LoadRegData(false);
    }
    return m_saved;
}

CDuvarDialogData* CKDDManager::ActiveData()
{
    if (!m_active) {
        m_active = new CDuvarDialogData(this, QStringLiteral("active_korvadialogdata"));
        m_active->SetMolecule(m_molecule);
        m_active->CopyFrom(*SavedData());
        // A molecule's description follows the preferences' saves; the
        // preferences' own one is what they save.
        if (m_molecule)
            m_active->FollowStoredSettings();
    }
    return m_active;
}

void CKDDManager::Commit()
{
    SavedData()->CopyFrom(*ActiveData());
    if (m_molecule)
        m_molecule->Update(false);
}

void CKDDManager::Revert()
{
    // With more than one editor counted, going back would also drop the edits of the others, so
    // the active copy is left alone.
    if (m_editorCount > 1)
        return;
    ActiveData()->CopyFrom(*SavedData());
    if (m_molecule)
        m_molecule->Update(false);
}

bool CKDDManager::CommitToRegistry(bool toStore)
{
    const bool stored = ActiveData()->SaveRegData(toStore);
    // Copied whether or not the store succeeded; only the returned value tells the caller.
    SavedData()->CopyFrom(*ActiveData());
    if (m_molecule)
        m_molecule->Update(false);
    return stored;
}

bool CKDDManager::LoadFromRegistry(bool fromStore)
{
    return ActiveData()->LoadRegData(fromStore);
}

void CKDDManager::ResetToDefaults()
{
    ActiveData()->InitDefaults();
}

bool CKDDManager::IsModified()
{
    return !ActiveData()->IsEqual(*SavedData());
}

void CKDDManager::CopyFrom(const CKDDManager* other)
{
    if (!other || other == this)
        return;
    m_molecule = other->m_molecule;
    // The active copy comes first: ActiveData() may create a saved copy on the way, which the
    // second half then overwrites or deletes to match other.
    if (other->m_active) {
        ActiveData()->CopyFrom(*other->m_active);
    } else {
        delete m_active;
        m_active = nullptr;
    }
    if (other->m_saved) {
        SavedData()->CopyFrom(*other->m_saved);
    } else {
        delete m_saved;
        m_saved = nullptr;
    }
}

CKDDManager& CKDDManager::operator=(const CKDDManager& other)
{
    CopyFrom(&other);
    return *this;
}

int CKDDManager::MMForceField() const
{
    // Does not create the active copy; -1 is returned while there is none.
    return m_active ? m_active->MMForceField() : -1;
}
