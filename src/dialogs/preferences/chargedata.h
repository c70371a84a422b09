#ifndef VELORIX_DIALOGS_PREFERENCES_CHARGEDATA_H
#define VELORIX_DIALOGS_PREFERENCES_CHARGEDATA_H

#include <QObject>

// The stored charge display settings, copied and compared as a whole.
struct ChargeSettings
{
    bool showNumbers = false;
    bool showColors = false;
    bool symmetricRange = true;
    bool fixedRange = false;
    double lowerLimit = -1.0;
    double upperLimit = 1.0;
    int lowColor = 1;  // 1 red, 2 green, 3 blue
    int highColor = 2;
    bool showDipole = false;
    double dipoleScale = 100.0; // percent of the dipole in Debye
    int originType = 0;         // 0 origin, 1 centre of mass, 2 nuclear, 3 electronic charge

    bool operator==(const ChargeSettings& other) const;
    bool operator!=(const ChargeSettings& other) const { return !(*this == other); }
};

// How atomic charges and the dipole are shown in a view. The preferences own
// the instance that keeps the user's choice in the settings group "Charges"
// ("pref_charge_data"); every view owns one ("charge_data") that its charge
// panel edits. An instance starts from the stored settings and follows
// later saves until it is changed locally.
class CChargeData : public QObject
{
    Q_OBJECT

public:
    explicit CChargeData(QObject* parent = nullptr, const QString& name = QString());
    // Same parent, name and settings.
    CChargeData(const CChargeData& other);
    CChargeData& operator=(const CChargeData& other);

    static const ChargeSettings& DefaultSettings();

    // With fromRegistry reads "Charges" into the stored copy first (false,
    // nothing changed, without the store or the group); then takes the
    // stored copy and notifies.
    bool LoadRegData(bool fromRegistry);
    // Stores this object's settings (fromThis) or the defaults, values equal
    // to their defaults deleted; emits regUpdated().
    bool SaveRegData(bool fromThis);
    void LoadDefaults();
    // Takes the other's settings and notifies; null is ignored.
    void CopyFrom(const CChargeData* other);
    bool operator==(const CChargeData& other) const { return settings == other.settings; }
    bool operator!=(const CChargeData& other) const { return !(*this == other); }
    bool DiffersFromStored() const;
    void NotifyChanged();

    ChargeSettings settings;
    // Run time only: the charge panel is open, the charge kind shown (7 =
    // none) and the colour range in use.
    bool active = false;
    int chargeKind = 0;
    double rangeLow = -1.0;
    double rangeHigh = 1.0;

public slots:
    void RegUpdatedSlot();

signals:
    void dataChanged();
    void dataUpdated();
    void regUpdated();
    void message(const QString& text, int timeout);
    void message(const QString& text);
};

#endif
