#ifndef VELORIX_UTILS_CORE_PERSISTENTDATA_H
#define VELORIX_UTILS_CORE_PERSISTENTDATA_H

#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

class CKorvaneScheme;
class COrlexScheme;

// The process-wide cache of the user-editable lists in the settings store:
// custom methods and basis sets, external job commands, the calculation
// schemes of both engines (one packed text per scheme in the store) and the
// second engine's solvent names from "solvent.data". Each list is read on
// first use; a replaced or read list is written back when the object goes.
// One instance, a child of the main window.
class CPersistentData : public QObject
{
    Q_OBJECT

public:
    explicit CPersistentData(QObject* parent = nullptr);
    ~CPersistentData() override;

    QStringList GetCustomMethods(bool reload);
    QStringList GetCustomBasis(bool reload);
    QStringList GetExternalJobCommands(bool reload);
    QStringList GetDuvarSchemeNames(bool reload);
    QStringList GetDuvarSchemeRoutes(bool reload);
    QStringList GetDuvarSchemeLink0s(bool reload);
    QStringList GetDuvarSchemeTitles(bool reload);
    QStringList GetDuvarSchemeAddInputs(bool reload);
    QStringList GetDuvarSchemeLastUsed(bool reload);
    // The records stay valid until the next rebuild of the Korvane schemes.
    QList<CKorvaneScheme*> GetDuvarSchemes(bool reload);
    QStringList GetDuvarSchemeNamesByLastUsed(bool reload);
    QStringList GetOrlexSchemeNames(bool reload);
    QStringList GetOrlexSchemeKeywords(bool reload);
    QStringList GetOrlexSchemeTitles(bool reload);
    QStringList GetOrlexSchemeLastUsed(bool reload);
    QList<COrlexScheme*> GetOrlexSchemes(bool reload);
    QStringList GetOrlexSchemeNamesByLastUsed(bool reload);
    QStringList GetSolventNames(bool reload);

    void SetCustomMethods(const QStringList& list, bool save);
    void SetCustomBasis(const QStringList& list, bool save);
    void SetExternalJobCommands(const QStringList& list, bool save);
    // Appends a command for this run only: it is offered like the others
    // but never written to the store (a command read from a file must not
    // become a stored program to run).
    void AddUnsavedExternalJobCommand(const QString& command);
    // Schemes whose texts could not be stored and read back as they are (an
    // empty name, or a text holding one of the separators of the stored
    // form) are refused as a whole with a warning: nothing changes and the
    // result is false.
    bool SetDuvarSchemes(const QStringList& names, const QStringList& routes, const QStringList& link0s,
                         const QStringList& titles, const QStringList& addInputs, const QStringList& lastUsed,
                         bool save);
    bool SetOrlexSchemes(const QStringList& names, const QStringList& keywords, const QStringList& titles,
                         const QStringList& lastUsed, bool save);

    // The stored form: one text per scheme, the fields joined by markers.
    QStringList PackedDuvarSchemeList(const QStringList& names, const QStringList& routes, const QStringList& link0s,
                                      const QStringList& titles, const QStringList& addInputs,
                                      const QStringList& lastUsed) const;
    QStringList PackedOrlexSchemeList(const QStringList& names, const QStringList& keywords,
                                      const QStringList& titles, const QStringList& lastUsed) const;
    void UnpackDuvarSchemeList(const QStringList& packed);
    void UnpackOrlexSchemeList(const QStringList& packed);
    void RebuildDuvarSchemes();
    void RebuildOrlexSchemes();

    // Writes back every list that was read or replaced.
    void SaveChanges();
    // Set whenever the custom basis list is read or replaced; the first basis
    // chooser that reports a lost custom basis clears it, so one box is shown.
    bool CustomBasisNotice() const { return m_CustomBasisNotice; }
    void ClearCustomBasisNotice() { m_CustomBasisNotice = false; }
    // Set whenever the custom-method (external-job) list is replaced; the first
    // setup dialog that warns about a lost entry clears it, so one box is shown.
    bool CustomMethodsChangedMark() const { return m_CustomMethodsMark; }
    void ClearCustomMethodsChangedMark() { m_CustomMethodsMark = false; }
    bool ExternalJobsChangedMark() const { return m_JobCommandsMark; }
    void ClearExternalJobsChangedMark() { m_JobCommandsMark = false; }

signals:
    void CustomMethodsChanged();
    void CustomBasisChanged();
    void ExternalJobsChanged();
    void DuvarSchemesChanged();
    void OrlexSchemesChanged();

public slots:
    void globalDestroyed();

private:
    void LoadDuvarSchemes(bool reload);
    void LoadOrlexSchemes(bool reload);

    bool m_CustomMethodsLoaded = false;
    QStringList m_CustomMethods;
    bool m_CustomBasisLoaded = false;
    QStringList m_CustomBasis;
    bool m_CustomBasisNotice = false;
    bool m_CustomMethodsMark = false;
    bool m_JobCommandsMark = false;
    bool m_JobCommandsLoaded = false;
    QStringList m_JobCommands;
    QStringList m_UnsavedJobCommands;
    bool m_DuvarSchemesLoaded = false;
    QStringList m_DuvarNames;
    QStringList m_DuvarRoutes;
    QStringList m_DuvarLink0s;
    QStringList m_DuvarTitles;
    QStringList m_DuvarAddInputs;
    QStringList m_DuvarLastUsed;
    bool m_OrlexSchemesLoaded = false;
    QStringList m_OrlexNames;
    QStringList m_OrlexKeywords;
    QStringList m_OrlexTitles;
    QStringList m_OrlexLastUsed;
    bool m_SolventsLoaded = false;
    QStringList m_SolventNames;
    std::vector<std::unique_ptr<CKorvaneScheme>> m_DuvarSchemes;
    std::vector<std::unique_ptr<COrlexScheme>> m_OrlexSchemes;
};

// The single instance, made on first use as a child of the main window.
CPersistentData* GlobalPersistentData();

#endif
