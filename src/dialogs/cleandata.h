#ifndef VELORIX_DIALOGS_CLEANDATA_H
#define VELORIX_DIALOGS_CLEANDATA_H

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
    double relativeTolerance = 1e-8;
    double tolerance = 1e-8;
    double sufficientDecrease = 1e-4;
    double gradientTolerance = 1e-9;
    double expectedMinimumEnergy = 0.0;
    double initialHessianScale = 1.0;
    double maximumTime = 60.0;
    int maximumCycles = 150;
    int viewUpdates = 15;

    bool operator==(const CCleanRecord& other) const;
    bool operator!=(const CCleanRecord& other) const { return !(*this == other); }
};

// The clean-up settings of one owner (a molecule, the preferences, one
// operation). For now every instance starts from the built-in defaults; the
// settings store and the shared record come with the clean-up settings
// dialog.
class CCleanData : public QObject
{
    Q_OBJECT

public:
    explicit CCleanData(QObject* parent = nullptr, const QString& name = QString());

    // The built-in defaults.
    static const CCleanRecord& DefaultRecord();

    // Sets the record to the defaults; emits dataChanged() and dataUpdated().
    void LoadDefaultData();
    // Copies another instance's record and signals as above; null is ignored.
    void CopyFrom(const CCleanData* other);
    bool operator==(const CCleanData& other) const { return record == other.record; }
    bool operator!=(const CCleanData& other) const { return !(*this == other); }

    // Read and written directly by the clean-up and its editor.
    CCleanRecord record;

signals:
    void dataChanged();
    void dataUpdated();
};

#endif
