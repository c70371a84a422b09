#ifndef VELORIX_DIALOGS_BUILDER_FLEXNUDGERDIALOG_H
#define VELORIX_DIALOGS_BUILDER_FLEXNUDGERDIALOG_H

#include "rbuilder/atoms/bond.h"

#include <QDialog>
#include <QString>

class QButtonGroup;
class QCloseEvent;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class RDoubleValidator;
class RInputField;
class TComboBox;
class TSlider;

// The slider window through which the user changes one bond length, bond
// angle or dihedral of a molecule while watching it. The molecule owns one,
// feeds it the range and the value and applies every change it reports; the
// dialog itself never touches the molecule. It also holds the user's choices
// of which atoms move, and how, kept for the whole run and stored at exit.
class CFlexnudgerDialog : public QDialog
{
    Q_OBJECT

public:
    enum SlideMode { BondSlide = 0, AngleSlide = 1, DihedralSlide = 2 };

    CFlexnudgerDialog(QWidget* parent, const char* name);

    // A dialog window with title bar and system menu, on top when the
    // molecule's dialogs are asked to stay on top.
    static Qt::WindowFlags WindowFlags();

    // The first set-up after construction: builds the controls for the range;
    // false (with an error box) and nothing built for an invalid range.
    bool CreateControls(int mode, double minimum, double maximum, double minimumSpan, double value);
    void SetMode(int mode);
    // Starts a slide and shows the dialog; false, with an error box, for an
    // invalid range. The second argument has no effect.
    bool Initialize(
        int mode, int, int bondType, double minimum, double maximum, double minimumSpan, double value);
    // Shows a value the molecule has set, without any signal.
    void SetValue(double value);
    double Value() const { return m_Value; }
    int SelectedBondType() const;
    // The code chosen for an atom position (0-based) of the current mode; -1
    // for a position the mode does not use.
    int DisplacementType(int position) const;
    // Rings the bell and shows the text in the status bar for three seconds.
    void ShowStatusMessage(const QString& text);
    // A null pointer unsets the normal; ReferenceNormal is null while unset.
    void SetReferenceNormal(const double* normal);
    const double* ReferenceNormal() const;
    // Ends an active slide because another atom-selection tool takes over,
    // asking whether to keep a modified one.
    void CloseForOtherTool();

    static void BondSliderRange(
        int atomicNumber1, int atomicNumber2, double length, double* minimum, double* maximum);
    // The direction to look along and the point to centre on for a "View
    // Along" item (0: from the third atom to the second, centred on the
    // second; 1 the reverse); false when the two atoms share one point.
    static bool ViewAlongAxis(
        const double* second, const double* third, int item, double* direction, const double** centre);

    // The process-wide displacement choices: read once from the settings,
    // written at exit only when they were read during the run.
    static void ReadRegData();
    static void WriteRegData();
    // Forgets the choices as at program start (nothing read), so that a test
    // can stand for a fresh run.
    static void ResetDisplacementTable();

public slots:
    void slotOk();
    void slotCancel();
    void slotHelp();
    void slotSliderChanged(int position);
    void slotSliderLabelChanged();
    void slotBondTypeChanged(int id);
    void DisplacementSlot();
    void ViewAlongSlot(int item);
    void reject() override;
    // The prefix followed by the mode's title.
    void setCaption(const QString& prefix);

signals:
    void signalSliderAdjusted(double value);
    void signalBondTypeChanged(CBond::BondType type);
    void signalOk();
    void signalCancel();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void ViewAlongMenuSlot();

private:
    enum { ModeCount = 3, PositionCount = 4 };

    void BuildDialog();
    QFrame* BuildBondPage();
    QFrame* BuildAnglePage();
    QFrame* BuildDihedralPage();
    TComboBox* MakeDisplacementCombo(QWidget* parent, const char* name, const QStringList& texts);
    bool ValidateParameters(double& minimum, double& maximum, double minimumSpan, double value) const;
    // The combo box of a mode's atom position, null for an unused position.
    TComboBox* Combo(int mode, int position) const;
    void SetCombos(int mode, const int codes[PositionCount]);
    void ApplyFixedRule(int mode);
    // Ends an active slide: Cancel puts back the choices of its start.
    bool EndSlide(bool keep);
    void ShowRange();
    void ShowValue();

    static int Position(double value);
    static int FixedCode(int mode);

    // The displacement codes by mode and atom position for the whole run;
    // -1 until read from the settings.
    static int s_DisplacementTable[ModeCount][PositionCount];

    QFrame* m_BondPage = nullptr;
    QFrame* m_AnglePage = nullptr;
    QFrame* m_DihedralPage = nullptr;
    TComboBox* m_BondAtom1 = nullptr;
    TComboBox* m_BondAtom2 = nullptr;
    TComboBox* m_AngleAtom1 = nullptr;
    TComboBox* m_AngleAtom2 = nullptr;
    TComboBox* m_AngleAtom3 = nullptr;
    TComboBox* m_DihedralAtom1 = nullptr;
    TComboBox* m_DihedralAtom4 = nullptr;
    QButtonGroup* m_BondType = nullptr;
    TSlider* m_Slider = nullptr;
    RInputField* m_ValueField = nullptr;
    RDoubleValidator* m_Validator = nullptr;
    QPushButton* m_OkButton = nullptr;
    QPushButton* m_CancelButton = nullptr;
    QPushButton* m_HelpButton = nullptr;
    QLabel* m_MinimumLabel = nullptr;
    QLabel* m_MaximumLabel = nullptr;
    bool m_Built = false;
    bool m_Active = false;
    int m_Mode = BondSlide;
    double m_Minimum = 0.0;
    double m_Maximum = 0.0;
    double m_PageStep = 0.0;
    double m_Value = 0.0;
    QStatusBar* m_StatusBar = nullptr;
    // Set while the dialog moves its own slider or rewrites its own field.
    bool m_Guard = false;
    double m_ReferenceNormal[3];
    bool m_Modified = false;
    int m_Remembered[ModeCount][PositionCount];
    bool m_Confirmed[ModeCount] = { false, false, false };
    QPushButton* m_ViewAlongButton = nullptr;
    QMenu* m_ViewAlongMenu = nullptr;
};

#endif
