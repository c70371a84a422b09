#ifndef VELORIX_GRAPHICS_WINDOWS_GLMGVIEW_H
#define VELORIX_GRAPHICS_WINDOWS_GLMGVIEW_H

#include "graphics/view/glviewstate.h"
#include "graphics/windows/tilingoptionsdialog.h"

#include <QFrame>
#include <QPointer>
#include <QScrollArea>

#include <vector>

class CChargeData;
class CDisplayData;
class CGLViewWidget;
class CMolGroup;
class CMolecule;
class CViewVibData;
class QLabel;
class QMenu;
class QToolButton;
class QVBoxLayout;
class TGLMGView;

// One tile of the tiled multi-view: a light frame with a caption that keeps
// the view state of its molecule and is lent a real GL view only while it
// can be seen. Owned by the tiled view's contents widget.
class TGLMGViewChild : public QFrame
{
    Q_OBJECT

public:
    TGLMGViewChild(TGLMGView* owner, QWidget* parent, int number, bool borders, bool captions, bool titles,
                   bool numbers);

    void SetMolecule(CMolecule* molecule);
    CMolecule* Molecule() const;
    int Number() const { return m_Number; }
    void SetNumber(int number);
    QString Title() const { return m_Title; }
    QString Caption() const;
    QLabel* CaptionLabel() const { return m_Caption; }
    CGLViewWidget* GLView() const { return m_GLView.data(); }
    // Lends the view (none takes it back, saving its state first).
    void SetGLView(CGLViewWidget* view);
    // Gives the lent view's state to the tile without taking it back.
    void SaveState();
    const CGLViewStateData& SavedState() const { return m_State; }
    bool HasSavedState() const { return m_StateValid; }
    void FitGLView(bool updateGeometry = true);
    // Stacks the lent view right above the tile.
    void RaiseGLView();
    void SetActiveLook(bool active);
    void SetBorders(bool on);
    void SetCaptions(bool on);
    void SetTitles(bool on);
    void SetNumbers(bool on);
    // A movable tile follows a left drag on its frame.
    void SetMovable(bool on) { m_Movable = on; }
    bool Movable() const { return m_Movable; }
    void SetResizable(bool on) { m_Resizable = on; }
    bool Resizable() const { return m_Resizable; }
    // The inner frame's rectangle in contents coordinates.
    QRect GLViewRect() const;

public slots:
    void ChangeSizeSlot(int dw, int dh) { resize(width() + dw, height() + dh); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void UpdateCaption();

    TGLMGView* m_Owner;
    int m_Number;
    QString m_Title;
    QLabel* m_Caption = nullptr;
    QFrame* m_Inner = nullptr;
    QVBoxLayout* m_Layout = nullptr;
    QPointer<CGLViewWidget> m_GLView;
    QColor m_Colour;
    bool m_DragArmed = false;
    bool m_Movable = false, m_Resizable = false;
    QPoint m_PressPos;
    bool m_Captions = true, m_Borders = true, m_Numbers = true, m_Titles = true;
    QPointer<CMolecule> m_Molecule;
    CGLViewStateData m_State;
    // No view has been fitted to the molecule yet: the first lending fits.
    bool m_StateValid = false;
};

// The tiled multi-view of a view window: every molecule of the group in a
// scrolled grid of tiles. GL views come from a pool and are lent only to the
// tiles in sight (and the active one); operations on all tiles reach the
// others through one hidden utility view. Page 1 of the window's stack.
class TGLMGView : public QScrollArea
{
    Q_OBJECT

public:
    TGLMGView(CChargeData* chargeData, CDisplayData* displayData, CViewVibData* vibData, QWidget* parent = nullptr);
    ~TGLMGView() override;

    void SetMolGroup(CMolGroup* group);
    CMolGroup* MolGroup() const;
    void SyncTilesWithGroup();
    void SetMolecule(CMolecule* molecule, bool activeLook);
    CMolecule* CurrentMolecule() const;
    CGLViewWidget* ActiveGLView() const;
    bool IsActive() const;
    void SetActive(bool on);
    CGLViewWidget* FindGLView(CMolecule* molecule) const;
    void RefreshMoleculeViews(CMolecule* molecule, bool rebuild);
    void SetReferenceMolecule(CMolecule* molecule);
    QMenu* CreateMenu(QToolButton* button);
    QMenu* ContextMenu() const { return m_ContextMenu; }

    void RotateAll(const double* axis, double angle, bool aboutCentre);
    void TranslateZoomAll(const double* vector, bool windowUnits);
    void CentreAll(bool horizontal, bool vertical, bool fit);
    void ViewAlongAll(const double* direction);
    void RelayEventToTiles(CGLViewWidget* source, QEvent* event);

    void SetActiveTile(int index, bool activeLook);
    int ActiveTileIndex() const;
    int TileCount() const { return int(m_Tiles.size()); }
    TGLMGViewChild* Tile(int index) const;
    const std::vector<CGLViewWidget*>& Pool() const { return m_Pool; }
    CGLViewWidget* UtilityGLView() const { return m_Utility; }
    QWidget* Contents() const { return widget(); }
    CTilingOptionsDialog* OptionsDialog() const { return m_Dialog; }
    bool Synchronized() const { return m_Synchronized; }
    CTilingOptions CurrentTilingOptions() const;

    int EffectiveRows() const;
    int EffectiveColumns(bool forced) const;
    void ComputeCellSize();
    int CellWidth() const { return m_CellWidth; }
    int CellHeight() const { return m_CellHeight; }
    void LayoutTilesFrom(int index);
    void UpdateContentsSize();
    void EnsureTileVisible(TGLMGViewChild* tile);
    void UpdateVisibleTiles();
    // A tile moved or resized other than by the view's own layout: the
    // contents keep covering the tiles and the views follow what is in sight.
    void TileGeometryChanged();

    // The tiling options, as the options dialog sets them.
    int margin = 5, horizontalSpacing = 5, verticalSpacing = 5;
    int visibleRows = 3, visibleColumns = 3;
    bool scrollVertically = true, scrollHorizontally = false, autoFit = false;
    bool borders = true, captions = true, numbers = true, titles = true;
    bool resizableTiles = false, movableTiles = false;

public slots:
    void ApplyTilingOptionsSlot();
    void BackgroundColorSlot();
    void CloseAllChildrenSlot();
    // Each switches its tile option and passes it to every tile; no menu
    // offers them.
    void ManuallyMovableChildrenSlot();
    void ManuallyResizableChildrenSlot();
    void ShowChildrenBordersSlot();
    void ShowChildrenCaptionsSlot();
    void ShowChildrenTitlesSlot();
    void ShowChildrenNumbersSlot();
    void SynchronizeSlot();
    void TilingOptionsSlot();
    void TileSlot();
    void UpdateMenu(QMenu* menu);
    void UpdateMenuSlot();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CGLViewWidget* NewGLView(const char* name);
    void CreateUtilityGLView();
    void CloseTile(TGLMGViewChild* tile);
    template <typename Operation>
    void ForEachTile(Operation operation, CGLViewWidget* skipSource);
    void PlaceTilesFrom(int index, int x, int y);

    CChargeData* m_ChargeData;
    CDisplayData* m_DisplayData;
    CViewVibData* m_VibData;
    QPointer<CMolGroup> m_Group;
    std::vector<TGLMGViewChild*> m_Tiles;
    TGLMGViewChild* m_Active = nullptr;
    QMenu* m_ContextMenu = nullptr;
    CTilingOptionsDialog* m_Dialog = nullptr;
    std::vector<CGLViewWidget*> m_Pool;
    CGLViewWidget* m_Utility = nullptr;
    int m_CellWidth = 0, m_CellHeight = 0;
    bool m_Shown = false, m_EverShown = false;
    bool m_Synchronized = false;
    bool m_Fitting = false;
    // The view itself places or sizes tiles (fitting, laying out, adding).
    bool m_Placing = false;
    bool m_Updating = false;
};

#endif
