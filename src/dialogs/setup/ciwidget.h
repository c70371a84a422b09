/*
 * Declares a panel whose controls mirror one settings object reached through a single pointer.
 * SetData picks that object and UpdateWidgets copies its values into the controls, while the slots
 * carry edits the other way. The pointer starts at a settings object held inside the panel, so
 * there is something to edit before SetData is first called. The control pointers start null and
 * are handed out by plain getters.
 */
#ifndef VELORIX_DIALOGS_SETUP_CIWIDGET_H
#define VELORIX_DIALOGS_SETUP_CIWIDGET_H

#include "dialogs/setup/cidata.h"

#include <QFrame>

// Forward declarations are enough here because the controls are held only as pointers; code that
// calls into a control obtained from a getter needs that control's own header. The settings header
// is included in full, since one settings object is a member by value.
class QCheckBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class RInputField;
class TComboBox;

// The CI page of the second engine's setup dialog: the open-shell SCF before
// the CI, CI level and configurations, the CI-active orbitals, the roots and
// the printed properties. Every edit goes straight into the edited settings
// with notification on; a refused entry shows the stored value again. The
// settings edited are the panel's own until SetData names others (not owned).
class CCIWidget : public QFrame
{
    Q_OBJECT

public:
    CCIWidget(QWidget* parent, const char* name);
    ~CCIWidget() override;

    // Edits data, or the panel's own settings for null, and fills the controls.
    void SetData(CCIData* data);
    // Not null by default, as it then points into the panel itself. Such a pointer must not be
    // deleted by the caller or kept beyond the panel's life.
    CCIData* Data() const { return m_data; }
    // Fills every control from the edited settings.
    void UpdateWidgets();

    // The getters from here on hand out the panel's own pointers without passing ownership, and
    // return null for a control that has not been created.
    TComboBox* OpenRHFMethodCombo() const { return m_openRHFCombo; }
    QStackedWidget* OpenRHFStack() const { return m_openRHFStack; }
    RInputField* NumOpenElectronsField() const { return m_numOpenElectronsField; }
    RInputField* NumOpenMOsField() const { return m_numOpenMOsField; }
    RInputField* SCFCIElectronsField() const { return m_scfciElectronsField; }
    RInputField* SCFCIOccMOsField() const { return m_scfciOccField; }
    RInputField* SCFCIVirtMOsField() const { return m_scfciVirtField; }
    RInputField* SCFCIRatioField() const { return m_scfciRatioField; }
    TComboBox* MethodCombo() const { return m_methodCombo; }
    TComboBox* MaxMicroStatesMethodCombo() const { return m_microStatesMethodCombo; }
    RInputField* MaxMicroStatesField() const { return m_microStatesField; }
    TComboBox* MOListTypeCombo() const { return m_moListTypeCombo; }
    QStackedWidget* MOListStack() const { return m_moListStack; }
    RInputField* BracketField() const { return m_bracketField; }
    RInputField* RangeLowerField() const { return m_rangeLowerField; }
    RInputField* RangeUpperField() const { return m_rangeUpperField; }
    QLineEdit* SelectedMOsEdit() const { return m_selectedEdit; }
    RInputField* RootField() const { return m_rootField; }
    RInputField* NumEigenStatesField() const { return m_numEigenStatesField; }
    QCheckBox* ChargeAndDipoleBox() const { return m_chargeAndDipoleBox; }
    QCheckBox* DynamicPolarizabilityBox() const { return m_polarizabilityBox; }
    QCheckBox* ESRBox() const { return m_esrBox; }
    QLabel* SummaryLabel() const { return m_summaryLabel; }

public slots:
    void ChargeAndDipoleSlot();
    void DynamicPolarizabilitySlot();
    void ESRSlot();
    void OpenRHFMethodSlot(int index);
    void NumOpenOccElectronsSlot();
    void NumOpenOccOrbitalsSlot();
    void SCFCINumElectronsSlot();
    void SCFCINumOrbitals_OccSlot();
    void SCFCINumOrbitals_VirtSlot();
    void SCFCIOccupancy_RatioSlot();
    // The empty bodies make this slot and the next accept a signal without touching the settings
    // or the controls.
    void SCFCIOccupancy_OccSlot() {}
    void SCFCIOccupancy_VirtSlot() {}
    void MethodSlot(int index);
    void MaxMicroStatesMethodSlot(int index);
    void MaxMicroStatesSlot();
    void MOListTypeSlot(int index);
    void MOListLevelSlot();
    void MOListRange_LowerSlot();
    void MOListRange_UpperSlot();
    void MOListSelectedSlot();
    void RootSlot();
    void NumEigenStatesSlot();

private:
    void BuildWidgets();
    QString SelectedMOsText() const;
    QString MaxMicroStatesText() const;

    // A direct member, so it lives exactly as long as the panel and needs no separate cleanup.
    CCIData m_ownData;
    // A raw pointer that is not cleared when its target dies: an object passed to SetData must
    // outlive the panel or be replaced by another SetData call first.
    CCIData* m_data = &m_ownData;

    TComboBox* m_openRHFCombo = nullptr;
    QStackedWidget* m_openRHFStack = nullptr;
    RInputField* m_numOpenElectronsField = nullptr;
    RInputField* m_numOpenMOsField = nullptr;
    RInputField* m_scfciElectronsField = nullptr;
    RInputField* m_scfciOccField = nullptr;
    RInputField* m_scfciVirtField = nullptr;
    RInputField* m_scfciRatioField = nullptr;
    TComboBox* m_methodCombo = nullptr;
    TComboBox* m_microStatesMethodCombo = nullptr;
    RInputField* m_microStatesField = nullptr;
    TComboBox* m_moListTypeCombo = nullptr;
    QStackedWidget* m_moListStack = nullptr;
    RInputField* m_bracketField = nullptr;
    RInputField* m_rangeLowerField = nullptr;
    RInputField* m_rangeUpperField = nullptr;
    QLineEdit* m_selectedEdit = nullptr;
    RInputField* m_rootField = nullptr;
    RInputField* m_numEigenStatesField = nullptr;
    QCheckBox* m_chargeAndDipoleBox = nullptr;
    QCheckBox* m_polarizabilityBox = nullptr;
    QCheckBox* m_esrBox = nullptr;
    QLabel* m_summaryLabel = nullptr;
};

#endif
