#ifndef VELORIX_GRAPHICS_SURFACES_SURFACEVIEW_H
#define VELORIX_GRAPHICS_SURFACES_SURFACEVIEW_H

#include "graphics/view/glviewwidget.h"

#include <QPointer>
#include <QWidget>

class CViewPosTool;
class QLabel;
class RGroupBox;

// The small view in which the orbital editor previews the surface the user
// works on. It only looks: clicks never reach the molecule, and it keeps
// showing surfaces of a molecule modified since its results were read, which
// the ordinary views hide.
class CSurfaceView : public CGLViewWidget
{
    Q_OBJECT

public:
    explicit CSurfaceView(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QSize sizeHint() const override { return QSize(200, 200); }
    QSize minimumSizeHint() const override { return QSize(50, 50); }
    bool HandleClick(int x, int y, int buttonState) override;

    // Binds the molecule and shows it in the initial orientation.
    void DrawMolecule(CMolecule* molecule);
};

// The frame of the preview in the orbital editor: the title, the shown
// surface's name, the builds' progress line, and a positioning tool bar in
// the main window above the editor. A child of the editor's window; the tool
// bar belongs to the main window and may go first.
class CSurfaceViewBox : public QWidget
{
    Q_OBJECT

public:
    explicit CSurfaceViewBox(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CSurfaceViewBox() override;

    // Builds the controls when they do not exist yet, then shows the box.
    void show();
    // Names the positioning tool after the caption, then sets the caption.
    void setCaption(const QString& caption);

    void SetSurfaceName(const QString& name);
    void ShowMolecule(CMolecule* molecule);

    CSurfaceView* View() const { return m_View; }
    QLabel* NameLabel() const { return m_NameLabel; }
    QLabel* MessageLabel() const { return m_MessageLabel; }
    CViewPosTool* PositioningTool() const { return m_PosTool.data(); }

public slots:
    void SetMessageSlot(const QString& text);
    void SetMessageSlot(const QString& text, int timeout);
    void DisplayDataChangedSlot();
    void PosToolDestroyedSlot();

private:
    void BuildControls();

    RGroupBox* m_GroupBox = nullptr;
    CSurfaceView* m_View = nullptr;
    QLabel* m_NameLabel = nullptr;
    QLabel* m_MessageLabel = nullptr;
    bool m_Built = false;
    QPointer<CViewPosTool> m_PosTool; // owned by the main window
};

#endif
