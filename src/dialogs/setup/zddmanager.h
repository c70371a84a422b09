#ifndef VELORIX_DIALOGS_SETUP_ZDDMANAGER_H
#define VELORIX_DIALOGS_SETUP_ZDDMANAGER_H

#include <QObject>

class CMolecule;
class COrlexDialogData;

// Keeps, for one molecule, the second engine's active job description (the
// one a setup dialog edits) and the saved one (the settings last kept). Both
// are children, made on first use: the saved one from the stored settings,
// the active one as its copy. A molecule holds at most one manager.
class CZDDManager : public QObject
{
    Q_OBJECT

public:
    CZDDManager(QObject* parent = nullptr, const char* name = nullptr);
    ~CZDDManager() override;
    CZDDManager& operator=(const CZDDManager& other);
    // Takes the other's molecule and copies (or drops) its descriptions;
    // null changes nothing.
    void CopyFrom(const CZDDManager* other);

    CMolecule* Molecule() const { return m_molecule; }
    void SetMolecule(CMolecule* molecule) { m_molecule = molecule; }

    void AddUser() { ++m_useCount; }
    void RemoveUser() { --m_useCount; }
    int UseCount() const { return m_useCount; }

    COrlexDialogData* SavedData();
    COrlexDialogData* ActiveData();
    // The active description while it exists; never makes one.
    COrlexDialogData* ExistingActiveData() const { return m_active; }
    bool IsModified();
    // saved = active, then the molecule's Update(false).
    void Commit();
    // With at most one user: active = saved, then the molecule's update.
    void Revert();
    bool LoadActiveFromRegistry(bool fromRegistry);
    bool CommitToRegistry(bool current);
    void ResetActive();

private:
    int m_useCount = 0;
    COrlexDialogData* m_active = nullptr; // owned (child)
    COrlexDialogData* m_saved = nullptr;  // owned (child)
    CMolecule* m_molecule = nullptr;      // not owned
};

#endif
