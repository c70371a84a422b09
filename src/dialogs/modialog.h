#ifndef VELORIX_DIALOGS_MODIALOG_H
#define VELORIX_DIALOGS_MODIALOG_H

#include <QMainWindow>
#include <QPointer>

class CMolecule;
class QCloseEvent;

// The window flags of the orbital editor: a dialog with title bar, system
// menu, minimise, maximise and close buttons, kept above other windows while
// the preference "Molecule Dialogs on Top" is set.
Qt::WindowFlags MODialogWindowFlags();

// The orbital editor of one molecule at a time. The molecule makes it on
// first use, rebinds it whenever it shows it again and deletes it with
// itself; closing only hides it. For now it is the empty window that the
// molecule binds and places; its tabs come with the orbital editor itself.
class CMODialog : public QMainWindow
{
    Q_OBJECT

public:
    CMODialog(QWidget* parent, const char* name);
    ~CMODialog() override;

    // Binds the window to the molecule (none for null), letting go of the
    // one bound before.
    void SetMolecule(CMolecule* molecule, bool keepRestorePoint);
    CMolecule* Molecule() const { return m_Molecule.data(); }
    // Renews the list of the orbitals that have surfaces (and, with setMarks,
    // their marks); nothing to list until the orbital lists exist.
    void UpdateCurrentList(bool setMarks);

public slots:
    // The window group's caption: the window shows it followed by "MOs".
    void setCaption(const QString& text);

protected:
    // Closing hides the window; it stays with its molecule.
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<CMolecule> m_Molecule;
};

#endif
