#ifndef VELORIX_DIALOGS_PBCDIALOG_H
#define VELORIX_DIALOGS_PBCDIALOG_H

#include <QPointer>
#include <QWidget>

class CMolecule;
class QPushButton;

// The periodic-cell editor of a view window's molecule: a tool window that
// the view window creates on first use, keeps and binds to its molecule.
// For now it carries only its frame, the Ok and Help buttons; the cell pages
// come later.
class CPBCDialog : public QWidget
{
    Q_OBJECT

public:
    CPBCDialog(QWidget* parent, const char* name);

    void SetMolecule(CMolecule* molecule);
    CMolecule* Molecule() const { return m_Molecule.data(); }
    QPushButton* OkayButton() const { return m_OkayButton; }
    QPushButton* HelpButton() const { return m_HelpButton; }

public slots:
    // The given text followed by "PBC".
    void setCaption(const QString& text);
    void OkaySlot();
    void HelpSlot();
    void MoleculeDestroyedSlot();

private:
    QPointer<CMolecule> m_Molecule;
    QPushButton* m_OkayButton = nullptr;
    QPushButton* m_HelpButton = nullptr;
};

#endif
