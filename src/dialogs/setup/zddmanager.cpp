/*
 * Builds an editable job description and its saved counterpart on first request, then moves
 * settings between them: Commit copies active to saved, Revert copies back. The first ActiveData
 * call makes the saved description from the stored settings and copies it, so both start out
 * alike. The molecule should be set beforehand, since a description is bound to it here only while
 * being made.
 */
#include "dialogs/setup/zddmanager.h"

#include "dialogs/setup/orlexdialogdata.h"
#include "main/app/gapp.h"
#include "rbuilder/molecule/molecule.h"

CZDDManager::CZDDManager(QObject* parent, const char* name)
    : QObject(parent)
{
    ReportIllegalCall(QStringLiteral("CZDDManager::CZDDManager()"));
    setObjectName(QString::fromLatin1(name));
}

CZDDManager::~CZDDManager()
{
    // QObject's own destructor emits this signal too, but by then disconnect has dropped the
    // receivers; emitting it here lets them run while both descriptions still exist.
    emit destroyed(this);
    disconnect();
    // Cleared first: the descriptions' destruction must not find themselves
    // through the molecule.
    COrlexDialogData* active = m_active;
    COrlexDialogData* saved = m_saved;
    m_active = nullptr;
    m_saved = nullptr;
    delete active;
    delete saved;
    m_molecule = nullptr;
}

COrlexDialogData* CZDDManager::SavedData()
{
    if (!m_saved) {
        // Stored only once whole: binding reads the molecule's description,
        // which must not be a half-made one.
        auto* saved = new COrlexDialogData(this, "saved_orlexdialogdata");
        if (m_molecule)
            saved->SetMolecule(m_molecule);
        saved->LoadRegData(false);
        m_saved = saved;
    }
    return m_saved;
}

COrlexDialogData* CZDDManager::ActiveData()
{
    if (!m_active) {
        COrlexDialogData* saved = SavedData();
        auto* active = new COrlexDialogData(this, "active_orlexdialogdata");
        if (m_molecule)
            active->SetMolecule(m_molecule);
        active->Copy(saved);
        if (m_molecule)
            active->FollowRegistryUpdates();
        m_active = active;
    }
    return m_active;
}

bool CZDDManager::IsModified()
{
    // ActiveData first: it makes the saved description too.
    COrlexDialogData* active = ActiveData();
    return !active->IsEqual(*SavedData());
}

void CZDDManager::Commit()
{
    SavedData()->Copy(ActiveData());
    if (m_molecule)
        m_molecule->Update(false);
}

void CZDDManager::Revert()
{
    // The users share one active description, so with a count of 2 or more it keeps its edits.
    if (m_useCount > 1)
        return;
    ActiveData()->Copy(SavedData());
    if (m_molecule)
        m_molecule->Update(false);
}

bool CZDDManager::LoadActiveFromRegistry(bool fromRegistry)
{
    return ActiveData()->LoadRegData(fromRegistry);
}

bool CZDDManager::CommitToRegistry(bool current)
{
    const bool stored = ActiveData()->SaveRegData(current);
    // Runs even when the store failed; a false result therefore does not mean that the saved
    // description kept its old settings.
    Commit();
    return stored;
}

void CZDDManager::ResetActive()
{
    ActiveData()->Reset(false);
}

void CZDDManager::CopyFrom(const CZDDManager* other)
{
    if (!other || other == this)
        return;
    // Set before the copies, because ActiveData and SavedData bind what they make to m_molecule.
    m_molecule = other->m_molecule;
    if (other->m_active) {
        ActiveData()->Copy(other->m_active);
    } else {
        COrlexDialogData* active = m_active;
        m_active = nullptr;
        delete active;
    }
    if (other->m_saved) {
        SavedData()->Copy(other->m_saved);
    } else {
        COrlexDialogData* saved = m_saved;
        m_saved = nullptr;
        delete saved;
    }
}

CZDDManager& CZDDManager::operator=(const CZDDManager& other)
{
    // The use count, parent and object name stay as they are.
    CopyFrom(&other);
    return *this;
}
