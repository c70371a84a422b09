#ifndef VELORIX_DIALOGS_DUVARDIALOGDATA_H
#define VELORIX_DIALOGS_DUVARDIALOGDATA_H

#include "dialogs/dialogdata.h"

class CLink0Data;

// The engine job description of one molecule (or of the preferences). For
// now: the whole-system charge and multiplicity choices, the title, and the
// default sections that the default calculation scheme is built from; the
// per-layer models, job options and sections come with the setup dialog.
class CDuvarDialogData : public CDialogData
{
    Q_OBJECT

public:
    explicit CDuvarDialogData(QObject* parent = nullptr, const QString& name = QString());

    // Copies every setting of another description (not the bound molecule)
    // and emits dataChanged().
    void CopyFrom(const CDuvarDialogData& other);
    // Same settings; titles compare as the setup dialog does: "Title Card
    // Required" counts as empty, and an empty title matches any title.
    bool IsEqual(const CDuvarDialogData& other) const;

    // Charge of the whole system.
    int Charge() const { return m_Charge; }
    // Stores the charge and the multiplicity choice, then Refresh(true, true).
    // An odd multiplicity m is kept as the index (m - 1) / 2 used for an even
    // electron count, an even one as (m - 2) / 2 for an odd count; indices
    // outside 0..9 become 0.
    void SetChargeAndMultiplicity(int charge, int multiplicity);
    // The spin multiplicity for the bound molecule's electron count less the
    // charge (0 electrons without a molecule).
    int Multiplicity() const;
    int OddMultiplicityIndex() const { return m_OddMultIndex; }
    int EvenMultiplicityIndex() const { return m_EvenMultIndex; }

    QString TitleText() const { return m_Title; }
    void SetTitleText(const QString& title) { m_Title = title; }

    // Renews the derived values from the molecule; with notify emits
    // dataChanged(), with notifyMOs dataForMOsChanged().
    void Refresh(bool notify, bool notifyMOs);
    void NotifyMOsChanged() { emit dataForMOsChanged(); }

    // The route, Link 0 data, title and additional input of the stored
    // default job. Until the stored job description exists these are the
    // new-job defaults: the checkpoint named after the input file, and empty
    // texts.
    static void GetDefaultSections(QString& route, CLink0Data& link0, QString& title, QString& additionalInput);

    // The factory defaults; emits dataChanged().
    void InitDefaults();
    // The stored job description: toStore saves this description, else the
    // factory defaults; fromStore reads the store, else copies the stored
    // description. The store itself is neither read nor written yet.
    bool SaveRegData(bool toStore);
    bool LoadRegData(bool fromStore);
    // Follows the preferences' saves of the stored description.
    void FollowStoredSettings();

signals:
    void dataChanged();
    void dataForMOsChanged();

private:
    int m_Charge = 0;
    int m_OddMultIndex = 0;
    int m_EvenMultIndex = 0;
    QString m_Title;
};

#endif
