/*
 * Holds two copies of a calculation setup, the active one being edited and the saved one to fall
 * back on, and moves values between them. Both are made on first use: the saved copy loads the
 * stored settings and the active copy starts out equal to it. Commit copies active to saved and
 * Revert copies the other way; both then update the molecule, if there is one.
 */
#include "dialogs/kddmanager.h"

#include "dialogs/duvardialogdata.h"
#include "rbuilder/molecule.h"

CKDDManager::CKDDManager(QObject* parent, const QString& name)
    : QObject(parent)
{
    setObjectName(name);
}

CKDDManager::~CKDDManager()
{
    // Sent while both copies still exist; the disconnect keeps QObject's destructor from
    // signalling the same receivers a second time.
    emit destroyed(this);
    disconnect();
    delete m_Active;
    delete m_Saved;
    m_Molecule = nullptr;
}

CDuvarDialogData* CKDDManager::SavedData()
{
    if (!m_Saved) {
        m_Saved = new CDuvarDialogData(this, QStringLiteral("saved_korvadialogdata"));
        m_Saved->SetMolecule(m_Molecule);
        m_Saved->LoadRegData(false);
    }
    return m_Saved;
}

CDuvarDialogData* CKDDManager::ActiveData()
{
    if (!m_Active) {
        m_Active = new CDuvarDialogData(this, QStringLiteral("active_korvadialogdata"));
        m_Active->SetMolecule(m_Molecule);
        m_Active->CopyFrom(*SavedData());
        // A molecule's description follows the preferences' saves; the
        // preferences' own one is what they save.
        if (m_Molecule)
            m_Active->FollowStoredSettings();
    }
    return m_Active;
}

void CKDDManager::Commit()
{
    SavedData()->CopyFrom(*ActiveData());
    if (m_Molecule)
        m_Molecule->Update(false);
}

void CKDDManager::Revert()
{
    // With a count of 2 or more the active values stay as they are and the molecule is not
    // updated.
    if (m_EditorCount > 1)
        return;
    ActiveData()->CopyFrom(*SavedData());
    if (m_Molecule)
        m_Molecule->Update(false);
}

void CKDDManager::CommitToRegistry(bool toStore)
{
    ActiveData()->SaveRegData(toStore);
    SavedData()->CopyFrom(*ActiveData());
    if (m_Molecule)
        m_Molecule->Update(false);
}

bool CKDDManager::LoadFromRegistry(bool fromStore)
{
    // Only the active copy changes here, as in ResetToDefaults, so Revert can still bring back the
    // saved values.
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
    // Taken over first, because copies created below are given m_Molecule.
    m_Molecule = other->m_Molecule;
    if (other->m_Active) {
        // Creating the active copy also creates the saved one; the second half then overwrites or
        // deletes that to match the other manager.
        ActiveData()->CopyFrom(*other->m_Active);
    } else {
        delete m_Active;
        m_Active = nullptr;
    }
    if (other->m_Saved) {
        SavedData()->CopyFrom(*other->m_Saved);
    } else {
        delete m_Saved;
        m_Saved = nullptr;
    }
}

CKDDManager& CKDDManager::operator=(const CKDDManager& other)
{
    CopyFrom(&other);
    return *this;
}
