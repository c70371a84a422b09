#ifndef VELORIX_DIALOGS_BUILDER_CLEANDIALOG_H
#define VELORIX_DIALOGS_BUILDER_CLEANDIALOG_H

#include <QPointer>
#include <QWidget>

class CCleanData;
class CCleanWidget;
class CMolecule;
class QPushButton;

// "Clean Function Setup": the clean-up settings of one molecule, edited in
// a window of their own beside its view, and a clean-up run with them. The
// molecule makes it once and keeps it; it edits the molecule's own settings
// and keeps a copy of them as they were when it was made, for Cancel.
class CCleanDialog : public QWidget
{
    Q_OBJECT

public:
    explicit CCleanDialog(CMolecule* molecule, const char* name = nullptr, Qt::WindowFlags flags = {});

    CMolecule* Molecule() const { return m_Molecule.data(); }
    CCleanWidget* CleanWidget() const { return m_Widget; }
    // The molecule's settings as they were when the window was made.
    CCleanData* Snapshot() const { return m_Snapshot; }
    QPushButton* CleanButton() const { return m_CleanButton; }
    QPushButton* CloseButton() const { return m_CloseButton; }
    QPushButton* CancelButton() const { return m_CancelButton; }
    QPushButton* DefaultsButton() const { return m_DefaultsButton; }
    QPushButton* HelpButton() const { return m_HelpButton; }

    // Showing a hidden window marks the molecule as modified by a tool and
    // refills the fields from its settings; every way of showing ends here.
    void setVisible(bool visible) override;

public slots:
    // The caption becomes the prefix followed by "Clean Function Setup".
    void setCaption(const QString& prefix);
    void cleanSlot();
    void closeSlot();
    void cancelSlot();
    void defaultsSlot();
    void helpSlot();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    // "Clean" is offered only while no run holds the molecule.
    void UpdateCleanButton();

private:
    void BuildWidgets();
    void ApplyFields();
    void ReleaseMolecule();

    QPointer<CMolecule> m_Molecule;
    bool m_Built = false;
    const int m_Margin = 5;
    CCleanData* m_Snapshot = nullptr; // child
    CCleanWidget* m_Widget = nullptr;
    QPushButton* m_CleanButton = nullptr;
    QPushButton* m_CloseButton = nullptr;
    QPushButton* m_CancelButton = nullptr;
    QPushButton* m_DefaultsButton = nullptr;
    QPushButton* m_HelpButton = nullptr;
};

// A dialog-type window with title bar, system menu and close button, without
// minimise and maximise buttons.
Qt::WindowFlags CleanDialogWindowFlags();

#endif
