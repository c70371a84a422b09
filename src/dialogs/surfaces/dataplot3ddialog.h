#ifndef VELORIX_DIALOGS_SURFACES_DATAPLOT3DDIALOG_H
#define VELORIX_DIALOGS_SURFACES_DATAPLOT3DDIALOG_H

#include <QMainWindow>
#include <QPointer>
#include <QString>

class CDataPlot3D;
class CMolecule;
class CMolGroup;
class QToolButton;

// The window of a view that shows a two-variable grid of results of its
// molecule group as a 3-D surface, with the current node's text in the
// status bar; picking a node reports the molecule so that the view can show
// it. The view window creates, binds and deletes it; closing only hides it.
// All windows of the class share one size, which reaches the settings at
// program exit.
class CDataPlot3dDialog : public QMainWindow
{
    Q_OBJECT

public:
    explicit CDataPlot3dDialog(QWidget* parent = nullptr, const char* name = nullptr);
    ~CDataPlot3dDialog() override;

    void SetMolGroup(CMolGroup* group);
    void SetMolecule(CMolecule* molecule);
    CMolGroup* MolGroup() const;
    CMolecule* Molecule() const;
    // The plot, null until the contents are built.
    CDataPlot3D* Plot() const { return m_plot; }
    QToolButton* HelpButton() const { return m_helpButton; }

    // Writes the shared geometry to the settings when a window ever had one
    // (at program exit).
    static void SaveGeometry();
    // Lets the next window read the settings again, as at the start of a run.
    static void ForgetGeometry();

    // Every way of showing goes through here: the contents are built and the
    // first showing takes the shared size.
    void setVisible(bool visible) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void moleculeSelected(int position);

public slots:
    virtual void setCaption(const QString& text);
    void MoleculeSelectedSlot(int position);
    void MoleculeDestroyedSlot();
    void MolGroupDestroyedSlot();
    void UpdateSlot();

protected:
    virtual CDataPlot3D* CreatePlot() = 0;
    void closeEvent(QCloseEvent* event) override;

protected slots:
    virtual void HelpSlot();

private slots:
    void CloseSlot();

private:
    static void LoadGeometry();
    void BuildWindow();

    bool m_built = false;
    CDataPlot3D* m_plot = nullptr; // child
    // Watched only: the view binds them and they may go first.
    QPointer<CMolecule> m_molecule;
    QPointer<CMolGroup> m_group;
    QToolButton* m_helpButton = nullptr;
    bool m_sized = false;
};

// The energies of the engine's two-coordinate scan over its grid.
class CDuvarScanGridDialog : public CDataPlot3dDialog
{
    Q_OBJECT

public:
    explicit CDuvarScanGridDialog(QWidget* parent = nullptr, const char* name = nullptr);

public slots:
    void setCaption(const QString& text) override;

protected:
    CDataPlot3D* CreatePlot() override;
};

// The second engine's reaction grid; nothing makes it while that engine's
// support is switched off.
class COrlexRxnGridDialog : public CDataPlot3dDialog
{
    Q_OBJECT

public:
    explicit COrlexRxnGridDialog(QWidget* parent = nullptr, const char* name = nullptr);

public slots:
    void setCaption(const QString& text) override;

protected:
    CDataPlot3D* CreatePlot() override;

protected slots:
    void HelpSlot() override;
};

#endif
