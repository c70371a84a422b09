#ifndef VELORIX_DIALOGS_BUILDER_CLEANDATA_H
#define VELORIX_DIALOGS_BUILDER_CLEANDATA_H

#include <QObject>

// The values of one clean-up parameter set, in their fixed order: the
// force-field weights, the minimiser's tolerances and limits, and the view
// redraw interval. Whole records are copied and compared at once.
struct CCleanRecord
{
    double bondWeight = 30.0;
    double nonBondWeight = 30.0;
    double hardAngleWeight = 10.0;
    double softAngleWeight = 5.0;
    double oneCentreDihedralWeight = 3.0;
    double twoCentreDihedralWeight = 1.0;
    int doubleLinearAngles = 1;
    int oneDihedralPerBond = 0;
    double relativeTolerance = 1e-8; // always the tolerance
    double tolerance = 1e-8;
    double sufficientDecrease = 1e-4;
    double gradientTolerance = 1e-9; // always a tenth of the tolerance
    double expectedMinimumEnergy = 0.0;
    double initialHessianScale = 1.0;
    double maximumTime = 60.0;
    int maximumCycles = 150;
    int viewUpdates = 15;

    bool operator==(const CCleanRecord& other) const;
    bool operator!=(const CCleanRecord& other) const { return !(*this == other); }
};

// The clean-up settings of one owner: the preferences ("pref_clean_data"),
// a molecule, or one operation for its length. Every instance starts from
// the process-wide shared record, the values last read from or written to
// the settings group "Clean"; an instance that still holds the shared values
// follows a save of the preferences' instance.
class CCleanData : public QObject
{
    Q_OBJECT

public:
    explicit CCleanData(QObject* parent = nullptr, const QString& name = QString());
    // A copy under the same parent and name, holding the same record.
    CCleanData(const CCleanData& other);
    CCleanData& operator=(const CCleanData&) = delete;

    // The built-in defaults.
    static const CCleanRecord& DefaultRecord();

    // With fromRegistry reads the group "Clean" into the shared record
    // first (false when the store or the group cannot be opened, nothing
    // changed); then takes the shared record and notifies.
    bool LoadRegData(bool fromRegistry);
    // Writes this record (saveValues) or the defaults to the group, values
    // equal to their defaults deleted; they become the shared record and
    // regUpdated() follows. False when the group cannot be written.
    bool SaveRegData(bool saveValues);
    // Sets the record to the defaults; emits dataChanged() and dataUpdated().
    void LoadDefaultData();
    // Copies another instance's record and signals as above; null is ignored.
    void CopyFrom(const CCleanData* other);
    bool operator==(const CCleanData& other) const { return record == other.record; }
    bool operator!=(const CCleanData& other) const { return !(*this == other); }

    // Read and written directly by the clean-up and its editor.
    CCleanRecord record;

public slots:
    // After the preferences' instance saved: takes the new shared record
    // when this one still holds the values shared before the save.
    void RegUpdatedSlot();

signals:
    void dataChanged();
    void dataUpdated();
    void regUpdated();

private:
    void NotifyChanged();
};

#endif
