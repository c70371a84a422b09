#ifndef VELORIX_DIALOGS_PLOTS_VIEWPOSTOOL_H
#define VELORIX_DIALOGS_PLOTS_VIEWPOSTOOL_H

#include <QPointer>
#include <QToolBar>

class CGLViewWidget;
class QLabel;
class QMainWindow;
class QMenu;
class QPushButton;
class RInputField;
class TComboBox;
class TSlider;

// The "Positioning Tools" tool bar of a GL view's main window: quick
// orientations (centre the molecule, bring a molecule or view axis onto a
// view axis) and turns or moves about a chosen axis by a typed increment or by
// the slider. When the driven view is synchronised every operation goes to all
// synchronised views.
//
// Construction lives in viewpostool.cpp, the operations in
// viewpostoolactions.cpp.
class CViewPosTool : public QToolBar
{
    Q_OBJECT

public:
    enum Mode { RotateMode = 0, TranslateMode = 1 };

    CViewPosTool(QMainWindow* mainWindow, const char* name);
    CViewPosTool(const QString& label, QMainWindow* mainWindow, QWidget* parent, bool newLine, const char* name,
                 Qt::WindowFlags flags = {});

    // The tool bar's own label, after the owner's caption prefix.
    static QString Label() { return QStringLiteral("Positioning Tools"); }
    // The view to drive when the main window is not a view window.
    void SetGLView(CGLViewWidget* view) { m_pGLView = view; }
    // The view it drives: the view window's current view, else the one set.
    CGLViewWidget* CurrentGLView() const;
    // Turns (mode 0) about or moves (mode 1) along axis (0-2 the view's x, y,
    // z, 3-5 the molecule's) by amount, degrees or pixels.
    void ApplyRotTrans(int mode, int axis, double amount);

    QMenu* QuickMenu() const { return m_pQuickMenu; }
    RInputField* IncrementField() const { return m_pIncrementField; }
    TComboBox* ModeBox() const { return m_pModeBox; }
    TComboBox* AxisBox() const { return m_pAxisBox; }
    QLabel* ModeLabel() const { return m_pModeLabel; }
    TSlider* Slider() const { return m_pSlider; }
    QLabel* MinLabel() const { return m_pMinLabel; }
    QLabel* MaxLabel() const { return m_pMaxLabel; }
    QPushButton* ApplyButton() const { return m_pApplyButton; }

public slots:
    void QuickPosSlot(int id);
    void RotTransApplySlot();
    void RotTransMode1Slot();
    void RotTransMode2Slot();
    void RotTransSliderSlot();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildToolBar();
    QMenu* AddQuickSubmenu(const QString& title, int id, const QStringList& entries);
    void ConnectSlider();
    // The view operations: on every synchronised view when the driven one is
    // synchronised, else on the driven view alone.
    CGLViewWidget* SynchronisedView(bool* synchronised) const;
    void ViewAlong(const double* direction);
    void Rotate(const double* axis, double angle, bool windowCoordinates);
    void Translate(const double* vector, bool windowCoordinates);
    void CentreMolecule(bool horizontal, bool vertical, bool fit);
    // Sets the main window's "Show Positioning Tools" and announces it.
    void SetShowFlag(bool on);

    QPointer<CGLViewWidget> m_pGLView;
    QMenu* m_pQuickMenu = nullptr;
    QMenu* m_pCenterMenu = nullptr;
    QMenu* m_pAlignXMenu = nullptr;
    QMenu* m_pAlignYMenu = nullptr;
    QMenu* m_pAlignZMenu = nullptr;
    RInputField* m_pIncrementField = nullptr;
    TComboBox* m_pModeBox = nullptr;
    TComboBox* m_pAxisBox = nullptr;
    QLabel* m_pModeLabel = nullptr;
    TSlider* m_pSlider = nullptr;
    QLabel* m_pMinLabel = nullptr;
    QLabel* m_pMaxLabel = nullptr;
    QPushButton* m_pApplyButton = nullptr;
    // The slider keeps no previous value: the one last acted on.
    int m_SliderValue = 0;
};

#endif
