#ifndef VELORIX_DIALOGS_PREFERENCES_CHARGEDIALOG_H
#define VELORIX_DIALOGS_PREFERENCES_CHARGEDIALOG_H

#include <QPointer>
#include <QString>
#include <QWidget>

class CChargeData;
class CGLSpectrum;
class CGraphicView;
class CMolecule;
class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class RInputField;
class TComboBox;

// The "Display Charge Distribution" panel of a view window: shows the atomic
// charges and dipole moment of the window's molecule and edits the window's
// charge settings, which the views follow at once. The view window creates
// it, keeps it bound to its molecule and deletes it.
//
// Construction lives in chargedialogbuild.cpp, following the molecule and
// the range in chargedialogupdate.cpp, showing and the slots here.
class CChargeDialog : public QWidget
{
    Q_OBJECT

public:
    // The entries of the kind list; 7 means no kind.
    enum { NoChargeKind = 7 };

    // A panel without a view window edits charge settings of its own.
    CChargeDialog(CGraphicView* view, QWidget* parent = nullptr, const char* name = nullptr,
                  Qt::WindowFlags flags = DefaultFlags());
    static Qt::WindowFlags DefaultFlags();

    // Binds the molecule (none unbinds); with adjustVisibility the panel
    // hides for a molecule without results or with unsaved edits and comes
    // back for a suitable one.
    void SetMolecule(CMolecule* molecule, bool adjustVisibility);
    CMolecule* Molecule() const;
    CChargeData* ChargeData() const;
    bool AutoHidden() const { return m_AutoHidden; }

    // Showing builds the controls and turns the charge display on.
    void setVisible(bool visible) override;

public slots:
    // The caption is the prefix followed by "Display Charge Distribution".
    void setCaption(const QString& prefix);

protected slots:
    void closeSlot();
    void cancelSlot();
    void helpSlot();
    void showChargeNumbersSlot();
    void colorAtomsByChargeSlot();
    void forceSymmChargeRangeSlot();
    void fixedChargeRangeSlot();
    void chargeTypeSlot();
    void rangeEditFromSlot();
    void rangeEditToSlot();
    void DataChangedSlot();
    void ShowDipoleVectorSlot();
    void DipoleVectorScaleSlot();
    void OriginTypeSlot();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void ConnectControls();
    void InitFromSettings();
    void UpdateChargeKinds();
    void UpdateRange();
    void UpdateDipole();
    void ShowRange();
    void UpdateScaleLabel();
    void Refresh();
    void ResultsShowingChanged();
    bool HasChargeResults() const;
    bool HasDipoleMoment() const;
    bool HasDipoleVector() const;

    QPointer<CGraphicView> m_View;
    QPointer<CChargeData> m_ChargeData;
    QPointer<CMolecule> m_Molecule;
    int m_ChargeKind = NoChargeKind;
    bool m_AutoHidden = false;
    bool m_NumbersRemembered = false;
    bool m_ColorsRemembered = false;
    bool m_DipoleRemembered = false;
    bool m_Built = false;

    TComboBox* m_KindList = nullptr;
    RInputField* m_LowerField = nullptr;
    RInputField* m_UpperField = nullptr;
    CGLSpectrum* m_Spectrum = nullptr;
    QCheckBox* m_ShowNumbers = nullptr;
    QCheckBox* m_ShowColors = nullptr;
    QCheckBox* m_Symmetric = nullptr;
    QCheckBox* m_FixedRange = nullptr;
    QLabel* m_Magnitude = nullptr;
    QLabel* m_Components[3] = {nullptr, nullptr, nullptr};
    QCheckBox* m_ShowVector = nullptr;
    QSlider* m_Scale = nullptr;
    QLabel* m_ScaleLabel = nullptr;
    TComboBox* m_OriginList = nullptr;
};

#endif
