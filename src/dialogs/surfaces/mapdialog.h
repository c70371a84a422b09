#ifndef VELORIX_DIALOGS_SURFACES_MAPDIALOG_H
#define VELORIX_DIALOGS_SURFACES_MAPDIALOG_H

#include <QDialog>

class CAskForFunc;
class CCube;
class CSurfDialog;
class QButtonGroup;
class QLabel;
class QListWidget;
class QRadioButton;

// The "Surface Mapping" dialog of a surfaces dialog: asks whether a mapped
// surface takes its colours from another cube of the molecule or from a
// function evaluated at the surface's points. Run modally by its owner, made
// on the first "New Mapped Surface" and reused with its last choice.
class CMapDialog : public QDialog
{
    Q_OBJECT

public:
    CMapDialog(CSurfDialog* owner, const char* name);

    void setCaption(const QString& prefix);
    // Showing (also through exec) re-evaluates the modes and refills the list.
    void setVisible(bool visible) override;

    CCube* MapCube() const { return m_MapCube; }
    bool Accepted() const { return m_Accepted; }
    // The chooser's kind in generate mode, else -1.
    int FunctionKind() const;
    // The chooser's orbital in generate mode for an orbital, else -1.
    int OrbitalNumber() const;
    // The function's name in generate mode; empty otherwise.
    QString FunctionName() const;
    CAskForFunc* Chooser() const { return m_Chooser; }
    QRadioButton* ExistingCubeButton() const { return m_ExistingButton; }
    QRadioButton* GenerateButton() const { return m_GenerateButton; }
    QListWidget* CubeList() const { return m_CubeList; }

public slots:
    void MapModeSlot(int id);
    void AvailCubeSlot(int row);
    void OkaySlot();
    void CancelSlot();
    void HelpSlot();
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void FillCubeList();
    // Leaves the dialog unaccepted without a map cube.
    void Withdraw();

    CSurfDialog* m_Owner;
    CCube* m_MapCube = nullptr;
    bool m_Accepted = false;
    bool m_ControlsBuilt = false;
    int m_Margin = 5;

    QButtonGroup* m_Modes = nullptr;
    QRadioButton* m_ExistingButton = nullptr;
    QRadioButton* m_GenerateButton = nullptr;
    QLabel* m_CubeLabel = nullptr;
    QListWidget* m_CubeList = nullptr;
    CAskForFunc* m_Chooser = nullptr;
};

#endif
