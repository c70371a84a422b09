#ifndef VELORIX_DIALOGS_PDB_SELECTDIALOG_H
#define VELORIX_DIALOGS_PDB_SELECTDIALOG_H

#include <QDialog>
#include <QPointer>

class CMolecule;
class CPDBResidueDialog;
class QPushButton;
class QSlider;
class RInputField;
class TComboBox;

// The window flags of the layer selection tool: a dialog with title, system
// menu and close button, kept on top while "Molecule Dialogs on Top" is set.
Qt::WindowFlags SelectDialogWindowFlags();

// The "Layer Selection Tool": a non-modal window with which the user selects
// atoms of one molecule (by click, bond shells, distance, layer, residue or
// all) and gives them an ONIOM layer. Owned by its molecule, which creates it
// on first use; every change of the atoms goes through the molecule. A run
// lasts from showing the window to Close or Cancel.
class CSelectDialog : public QDialog
{
    Q_OBJECT

public:
    CSelectDialog(QWidget* parent, const char* name, bool modal);

    // Binds the molecule and marks it as modified by a tool.
    void SetMolecule(CMolecule* molecule);
    CMolecule* Molecule() const { return m_Molecule.data(); }
    bool IsActive() const { return m_Active; }
    // The slider back to 0 (a new centre atom was clicked).
    void ResetRadius();
    // Another selection tool takes over: keeps or drops the run's changes,
    // asking when there are any.
    void CloseForOtherTool();

    // Showing starts a run unless one is under way (the window group showing
    // the tool again continues it); every show path of the toolkit ends here.
    void setVisible(bool visible) override;

public slots:
    // The caption becomes the prefix followed by "Layer Selection Tool".
    void setCaption(const QString& prefix);
    void showSlot();
    void updateSlot();
    void closeSlot();
    void cancelSlot();
    void setModeSlot();
    void setRadiusSlot();
    void setMaxRadiusSlot();
    void selectLayerSlot();
    void selectAllSlot();
    void selectNoneSlot();
    void selectPDBResidueSlot();
    void applySlot();
    void helpSlot();
    // Escape and the title-bar close cancel the run.
    void reject() override;

private:
    void BuildWidgets();
    void SliderToZero();

    QPointer<CMolecule> m_Molecule;
    TComboBox* m_LayerCombo = nullptr;
    TComboBox* m_ModeCombo = nullptr;
    QSlider* m_RadiusSlider = nullptr;
    RInputField* m_MaxRadiusField = nullptr;
    QPushButton* m_CloseButton = nullptr;
    QPushButton* m_CancelButton = nullptr;
    QPushButton* m_ApplyButton = nullptr;
    QPushButton* m_HelpButton = nullptr;
    QPushButton* m_SelectAllButton = nullptr;
    QPushButton* m_SelectNoneButton = nullptr;
    QPushButton* m_SelectResiduesButton = nullptr;
    QPushButton* m_SelectLayerButton = nullptr;
    bool m_Built = false;
    bool m_Active = false;
    int m_Spacing = 5;
    CPDBResidueDialog* m_ResidueDialog = nullptr; // child
};

#endif
