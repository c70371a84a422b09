#ifndef VELORIX_DIALOGS_SETUP_KDDMANAGER_H
#define VELORIX_DIALOGS_SETUP_KDDMANAGER_H

#include <QObject>

class CDuvarDialogData;
class CMolecule;

// Keeps, for one owner, an active engine job description (the one the setup
// dialog edits) and a saved one (what the user last kept). Every molecule
// owns one ("mol_kddmanager"); the preferences own one
// ("pref_korvadialogdata_manager") whose active description is the stored
// default for new molecules. Both descriptions are children, made on first
// use from the stored description and bound to the molecule.
class CKDDManager : public QObject
{
    Q_OBJECT

public:
    CKDDManager(QObject* parent, const QString& name);
    ~CKDDManager() override;

    CMolecule* Molecule() const { return m_molecule; }
    // Set by the owner right after construction.
    void SetMolecule(CMolecule* molecule) { m_molecule = molecule; }

    CDuvarDialogData* SavedData();
    // Made on first use as a copy of the saved description.
    CDuvarDialogData* ActiveData();
    // saved = active, then the molecule's Update(false).
    void Commit();
    // With at most one editor: active = saved, then the molecule's
    // Update(false).
    void Revert();
    bool IsModified();
    // The force field of the active description; -1 while there is none.
    int MMForceField() const;
    void AddEditor() { ++m_editorCount; }
    void RemoveEditor() { --m_editorCount; }
    // Stores the active description (toStore) or the factory defaults, then
    // saved = active and the molecule's Update(false). False when the store
    // could not be opened or a value could not be written.
    bool CommitToRegistry(bool toStore);
    // The active description reads the store (fromStore) or takes the stored
    // description.
    bool LoadFromRegistry(bool fromStore);
    // The active description takes the factory defaults.
    void ResetToDefaults();
    // Takes the other manager's molecule and copies (or drops) its two
    // descriptions; null changes nothing.
    void CopyFrom(const CKDDManager* other);
    CKDDManager& operator=(const CKDDManager& other);

private:
    int m_editorCount = 0;
    CDuvarDialogData* m_active = nullptr; // owned (child)
    CDuvarDialogData* m_saved = nullptr;  // owned (child)
    CMolecule* m_molecule = nullptr;      // not owned
};

#endif
