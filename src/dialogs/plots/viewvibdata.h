#ifndef VELORIX_DIALOGS_PLOTS_VIEWVIBDATA_H
#define VELORIX_DIALOGS_PLOTS_VIEWVIBDATA_H

#include <QObject>

// How normal-mode vibrations are shown in a view: displacement and
// dipole-derivative vectors with their scales, frames per cycle and the
// displacement. Every view has one; the preferences keep the user's choice
// in the settings group "Vibrations" ("pref_viewvib_data"). A view's object
// follows the saved choice until it is changed locally.
class CViewVibData : public QObject
{
    Q_OBJECT

public:
    explicit CViewVibData(QObject* parent = nullptr, const QString& name = QString());
    // Same parent, name and settings; notifies.
    CViewVibData(const CViewVibData& other);
    CViewVibData& operator=(const CViewVibData& other);

    void LoadDefaultData();
    // Takes the other's settings and notifies; null does nothing.
    void CopyFrom(const CViewVibData* other);
    // The six settings are equal.
    bool operator==(const CViewVibData& other) const;
    bool operator!=(const CViewVibData& other) const { return !(*this == other); }
    void NotifyChanged();
    void EmitMessage(const QString& text, int timeout);

    // With readRegistry reads "Vibrations" into the shared values first
    // (false, nothing changed, without the store or the group); then takes
    // the shared values and notifies.
    bool LoadRegData(bool readRegistry);
    // Stores this object's settings (fromThis) or the defaults, values equal
    // to their defaults deleted; emits regUpdated().
    bool SaveRegData(bool fromThis);

    // Set by the vibration dialog while shown; neither copied nor saved.
    bool m_active = false;
    bool m_showDisplacementVectors = false;
    bool m_showDipoleDerivativeVector = false;
    int m_framesPerCycle = 50;
    int m_displacement = 50;
    int m_displacementVectorScale = 15;
    int m_dipoleDerivativeVectorScale = 15;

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
