#ifndef VELORIX_DIALOGS_BUILDER_POINTGROUPDIALOG_H
#define VELORIX_DIALOGS_BUILDER_POINTGROUPDIALOG_H

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class CMolecule;
class CPointGroupData;
class QCheckBox;
class QLabel;
class QPushButton;
class TComboBox;

// The "Point Group Symmetry" window of a view window: switches point-group
// symmetry of one molecule on and off, shows its group, chooses the
// constraint subgroup and mode, the search tolerance and an approximate
// higher group to symmetrize to, and sets the molecule's symmetry options.
// The view window creates it, binds it to its molecule and keeps it until it
// is deleted; without a molecule it edits point-group data of its own.
//
// Construction lives in pointgroupdialogbuild.cpp, binding, the refresh and
// the slots here.
class CPointGroupDialog : public QWidget
{
    Q_OBJECT

public:
    // The preset entries of the tolerance list; typed and stored values
    // follow them.
    enum { PresetToleranceCount = 7 };

    explicit CPointGroupDialog(QWidget* parent = nullptr, const char* name = nullptr);
    ~CPointGroupDialog() override;

    // Binds the molecule (none unbinds: the controls keep their state and
    // edit the window's own data from then on).
    void SetMolecule(CMolecule* molecule);
    CMolecule* Molecule() const;
    // The data shown: the bound molecule's, else the window's own.
    CPointGroupData* ShownData() const;

    // Showing builds the controls when needed; the first showing sizes the
    // window to its minimum.
    void setVisible(bool visible) override;

    // The tolerance that preset entry i (0..6) stands for.
    static double PresetTolerance(int i);

public slots:
    // The caption is the text followed by "Point Group Symmetry".
    void setCaption(const QString& text);

protected slots:
    void PGSymmEnabledSlot();
    void ToleranceSlot();
    void PossiblePointGroupSlot(int index);
    void SubgroupSlot(int index);
    void SymmetrizeSlot();
    void OkaySlot();
    void HelpSlot();
    void MoleculeUpdatedSlot();
    void AlwaysTrackPGSymmSlot();
    void IgnoreDummiesForPGSymmSlot();
    void SymmConstraintModeSlot();
    void RebondAfterPGSymmetrizingSlot();

private:
    void BuildControls();
    void ConnectControls();
    void Refresh();
    // Shows the entry that stands for the tolerance, appending one when none
    // does.
    void ShowTolerance(double tolerance);

    QPointer<CMolecule> m_Molecule;
    std::unique_ptr<CPointGroupData> m_OwnData;
    // The bound molecule's data; null (the own data is shown) when unbound
    // or once the molecule has gone.
    QPointer<CPointGroupData> m_MoleculeData;
    bool m_Built = false;
    bool m_ShownOnce = false;

    QCheckBox* m_EnableBox = nullptr;
    QLabel* m_GroupLabel = nullptr;
    TComboBox* m_SubgroupList = nullptr;
    TComboBox* m_ModeList = nullptr;
    TComboBox* m_CandidateList = nullptr;
    TComboBox* m_ToleranceList = nullptr;
    QPushButton* m_SymmetrizeButton = nullptr;
    QCheckBox* m_AlwaysTrackBox = nullptr;
    QCheckBox* m_IgnoreDummiesBox = nullptr;
    QCheckBox* m_RebondBox = nullptr;
};

#endif
