#ifndef VELORIX_GRAPHICS_VIEW_GLVIEWWIDGET_H
#define VELORIX_GRAPHICS_VIEW_GLVIEWWIDGET_H

#include "graphics/gl/glwidget.h"
#include "graphics/view/glviewstate.h"

#include <QEvent>
#include <QImage>
#include <QPointer>

#include <functional>

class CAtom;
class CChargeData;
class CContour;
class CDisplayData;
class CGraphicView;
class CMolecule;
class CSurface;
class CViewFormat;
class CViewVibData;
class GLFont;
class QAction;
class QDrag;
class QMenu;
class QTimer;
struct CRepAtom;

// The OpenGL view of one molecule: camera (orthographic with a zoom factor),
// the frame with its drawing order, atoms, bonds, labels, periodic replicas,
// vectors, axes, the plane outline, the cell, surfaces and contours, picking
// through GL selection, and tiled off-screen capture. A view window holds one
// or several; the settings objects it draws with are its own children or
// shared ones. GUI thread only, with the view's context made current first.
//
// The implementation is spread over files by concern: glviewwidget.cpp
// (construction, settings, refresh, dynamic drawing), glviewcamera.cpp,
// glviewframe.cpp (GL set-up and frame), glviewatoms.cpp, glviewbonds.cpp,
// glviewlabels.cpp, glviewextras.cpp, glviewcell.cpp, glviewpick.cpp and
// glviewcapture.cpp; the user's input in glviewinput.cpp (mouse, wheel,
// keys), glviewrubberband.cpp, glviewdrag.cpp (molecule and fragment drags)
// and glviewmenu.cpp (context menu, display-format dialog).
class CGLViewWidget : public RGLWidget, public CGLViewStateData
{
    Q_OBJECT

public:
    using Vector3 = CGLViewStateData::Vector3;

    // The custom event posted after the context menu closed.
    class TGenEvent : public QEvent
    {
    public:
        TGenEvent() : QEvent(EventType()) {}
        static QEvent::Type EventType();
    };

    // With its own display, charge and vibration settings as children.
    explicit CGLViewWidget(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    // With the given settings objects; null means the shared defaults.
    CGLViewWidget(CDisplayData* displayData, CChargeData* chargeData, CViewVibData* vibData,
                  QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CGLViewWidget() override;

    // ---- Settings and contents (glviewwidget.cpp)
    void SetDisplayData(CDisplayData* data);
    void SetChargeData(CChargeData* data);
    void SetViewVibData(CViewVibData* data);
    CDisplayData* GetDisplayData() const { return displayData; }
    CChargeData* GetChargeData() const { return chargeData; }
    CViewVibData* GetViewVibData() const { return vibData; }
    void SetMolecule(CMolecule* molecule);
    CMolecule* Molecule() const;
    void SetReferenceMolecule(CMolecule* molecule);
    CMolecule* ReferenceMolecule() const;
    CGraphicView* GraphicView() const { return graphicView; }
    void SetActive(bool on);
    void SetPreview(bool on);
    // Frees the shared default settings objects (at program exit).
    static void DeleteSharedDefaults();
    void Refresh(bool rebuild);
    void SetDynamicDrawing(bool on, int steps, int amplitude);
    void SetManualDrawing(bool on, double value);
    bool IsDynamic() const { return dragging || dynamicOn; }
    bool IsDynamicOn() const { return dynamicOn; }
    double DynamicValue() const { return dynamicValue; }
    void FreeGLResources() override;

    // ---- Camera (glviewcamera.cpp)
    void Unproject(const double* window, double* out, bool fixedMatrix = false);
    void Project(const double* model, double* out);
    void TranslateZoom(const double* vector, bool windowUnits);
    void Rotate(const double* axis, double angle, bool aboutCentre);
    void CenterOn(double x, double y, double z);
    void ViewAlong(const double* direction);
    void FitToWindow(bool repaint, bool moleculeOnly);
    void UpdateViewVolume();
    void CentreMolecule(bool horizontal, bool vertical, bool fit);
    static bool SamePoint(const double* a, const double* b);
    void CopyViewState(const CGLViewStateData& state, bool repaint);
    void RelayEvent(CGLViewWidget* source, QEvent* event);
    void ComputeRotationCentre(bool allAtoms);
    void SetClipPlane(GLenum plane, double percent);
    // The box ranges of a w x h window (step 4 of the projection).
    void ViewRanges(int w, int h, double* xRange, double* yRange, double* span) const;
    // zoom limited so that 400 / span x zoom stays within [1, 200].
    static double ClampZoom(double zoom, double span);
    void SetLighting(bool invert);

    // ---- Drawing (glviewatoms.cpp, glviewbonds.cpp, glviewlabels.cpp)
    void DrawMoleculeGeometry();
    void DrawLabels();
    bool IsAtomShown(const CAtom* atom, bool groupsHidden) const;
    bool IsInView(const CAtom* atom, bool withRadius) const;
    bool IsClipped(const CAtom* atom, bool withRadius) const;
    void AtomPosition(const CAtom* atom, double* out) const;
    double AtomRadius(const CAtom* atom) const;
    void AtomColor(const CAtom* atom, float* rgba) const;
    int AtomHighlight(const CAtom* atom, int cell = -1) const;
    int AtomStyle(const CAtom* atom) const;
    bool InTubeRemainder(const CAtom* atom) const;
    int BondStyle(const CAtom* atom1, const CAtom* atom2) const;
    // False (axis (0, 0, 0.1), no perpendicular) for a bond shorter than 0.1.
    bool BondFrame(const CAtom* atom1, const CAtom* atom2, double* axis, double* perpendicular) const;
    GLFont* LabelFont();
    void DrawText(GLFont* font, const QString& text, const double* position);
    // Slices of a primitive of radius r: the frame's count (the capture's
    // during a capture), no more than the circumference in pixels, at least 4.
    int PrimitiveSlices(int requested, double radius) const;
    static double SnapRadius(double radius);

    // ---- Extras (glviewextras.cpp, glviewcell.cpp)
    void AddSurface(CSurface* surface, bool repaint);
    void AddContour(CContour* contour, bool repaint);
    void RemoveSurface(CSurface* surface);
    void RemoveContour(CContour* contour);
    void PurgeSurfaces(bool refresh);
    void PurgeContours(bool refresh);
    void RemoveAllSurfaces();
    void RemoveAllContours();
    void InvalidateSurfaceLists();
    bool ShowsAnySurface() const;
    bool ShowsSurface(const CSurface* surface) const;
    bool ShowsAnyContour() const;
    bool ShowsContour(const CContour* contour) const;
    bool NeedsTwoSidedSurfaces() const;
    QString SurfaceCaption() const;
    QString ContourCaption() const;
    QStringList MappedSurfaceLabels() const;
    // Three arrays x, y, z indexed by atom tag, each of columns values;
    // a tag at or beyond the columns has no displacement.
    void SetDisplacementVectors(const double* const* vectors, int columns, bool notify);
    void SetDipoleDerivativeVector(const double* vector, bool notify);
    void SetPlanePoints(const std::vector<Vector3>& points);
    double ExtrasExtent(const double* centre, bool moleculeOnly) const;
    // The displacement of the atom with this tag; false when there is none.
    bool Displacement(int tag, double* out) const;
    // The borrowed vibration vectors, null when none is set.
    const double* const* DisplacementVectors() const { return displacementVectors; }
    int DisplacementColumns() const { return displacementColumns; }
    const double* DipoleDerivativeVector() const { return dipoleDerivative; }

    // ---- Picking (glviewpick.cpp)
    void Pick(int x, int y, double size);
    QString HoverText() const;
    CGLHit Hit(int i) const { return selection.Hit(i); }
    // The atom under the window point (y from the top), on a ray from the
    // near plane along the viewing direction; with none, out (may be null)
    // gets the point at half depth.
    CRepAtom PickPoint(int x, int y, double* out);

    // ---- Input (glviewinput.cpp, glviewrubberband.cpp, glviewdrag.cpp, glviewmenu.cpp)
    // A click at the window point with the button state before the release;
    // true when the molecule used it.
    virtual bool HandleClick(int x, int y, int buttonState);
    virtual bool BeginRubberBand(const QPoint& point);
    virtual bool MoveRubberBand(const QPoint& point);
    // point null: end where the band is.
    virtual bool EndRubberBand(const QPoint* point);
    virtual void ClearRubberBand();
    void ShowDisplayFormat();
    QMenu* BuildContextMenu();
    void StartDrag(int x, int y, int buttonState);
    void EndDragFeedback();
    // Runs a drag in place of the toolkit's own loop (tests); null restores it.
    using DragHook = std::function<void(QDrag& drag)>;
    static void SetDragHook(DragHook hook);
    // The view whose drag is running, if any.
    static CGLViewWidget* DragSource();

    // ---- Capture (glviewcapture.cpp)
    // (scale x width) x (scale x height) pixels, rows bottom-up, 3 bytes per
    // pixel in colour and 1 in grey; the caller frees it with free(). Null
    // on failure.
    unsigned char* GrabPixels(int scale, bool colour, bool showProgress);
    QImage GrabImage(int scale, bool colour, bool transparentBackground, bool showProgress);
    // The number of tiles the last capture rendered (for checks).
    int LastCaptureTiles() const { return lastCaptureTiles; }
    int LastCaptureSteps() const { return lastCaptureSteps; }

    QSize sizeHint() const override { return QSize(200, 200); }
    QSize minimumSizeHint() const override { return QSize(100, 100); }

public slots:
    void DynamicUpdate();
    void RefreshSlot();
    void SetModelViewSlot(CGLViewWidget* other);

protected slots:
    void chargeDataDestroyedSlot();
    void displayDataDestroyedSlot();
    void MoleculeDestroyed();
    void viewVibDataDestroyedSlot();
    void LoadIconsSlot();

signals:
    void SurfListChanged();
    void ContourListChanged();
    void ModelViewChanged(CGLViewWidget* view);

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // Input helpers (glviewinput.cpp, glviewmenu.cpp, glviewdrag.cpp).
    void DragBy(int dx, int dy);
    // Turns, or moves, the atoms not held fixed; false when none is free.
    bool MoveFreeAtoms(int dx, int dy);
    bool ArrowKey(int key, Qt::KeyboardModifiers modifiers, int step);
    bool SelectionKey(QKeyEvent* event);
    // The context-menu handshake at a release: opens the menu when due.
    void ReleaseHandshake(bool used, const QPoint& at);
    void OpenContextMenu();
    void RunPreviewMenuItem(int id);
    void PassDragOn(QDropEvent* event);
    bool AcceptsDrag(const QDropEvent* event, CGLViewWidget** source) const;
    // The drop point in model space, at the depth of the molecule's
    // atomic-number-weighted centre.
    void DropPoint(int x, int y, double* out);
    void DrawRubberBand();

    // Frame helpers (glviewframe.cpp).
    void BackgroundColor(float* rgba, bool plain) const;
    void ClearColor(float* rgba) const;
    void ApplyQuality();
    void UpdateViewVectors();
    void RecentreDepth();
    void FinishModelViewChange();
    void BuildViewKey();

    // Drawing helpers.
    void DrawAtom(CAtom* atom, int cell);
    void DrawAtomsAndBonds(bool reference);
    void DrawReplicas();
    void DrawBond(CAtom* atom1, CAtom* atom2, int bondType, int cell1, int cell2);
    void DrawStick(const double* from, const double* to, double radius, bool dashed, bool capFrom, bool capTo);
    void DrawLine(const double* from, const double* to, bool dashed);
    void DrawCylinderAlong(const double* from, const double* axis, double length, double radius, int slices);
    void DrawConeAlong(const double* from, const double* axis, double height, double radius, int slices);
    void DrawSphereAt(const double* at, double radius, int slices);
    void DrawArrow(const double* from, const double* vector, double headLength, double shaftRadius,
                   double headRadius, int slices, bool sphereAtBase);
    void DrawGroupRing(const CAtom* atom, double radius);
    void DrawAtomLabel(GLFont* font, CAtom* atom, int cell);
    void DrawVectors();
    void DrawAxes();
    void DrawPlaneOutline();
    void DrawCell();
    void DrawCellVertexLabels(GLFont* font);
    void DrawTranslucentPolygon(const std::vector<Vector3>& points, const float* emission);
    void DrawSurfacesAndContours();
    bool IsPlainAndModified() const;
    void SetMaterialColor(const float* rgba);
    QString AtomLabelText(const CAtom* atom, int cell) const;
    bool PickSquareMisses(const double* position, double radius) const;

    // Common initialisation of both constructors.
    void Init();
    void ConnectSettings(QObject* object, const char* destroyedSlot);

    CDisplayData* displayData = nullptr;
    CChargeData* chargeData = nullptr;
    CViewVibData* vibData = nullptr;
    QPointer<CMolecule> molecule;
    QPointer<CMolecule> reference;
    CGraphicView* graphicView = nullptr; // an ancestor; not owned

    QTimer* dynamicTimer = nullptr; // child of the view
    double dynamicValue = 0.0;
    double dynamicStep = 0.0;
    double dynamicPhase = 0.0;
    double dynamicAmplitude = 0.0;
    bool dynamicOn = false;
    bool dynamicSuspended = false;
    int dynamicSteps = 0;
    int dynamicArgument = 0;

    const double* const* displacementVectors = nullptr; // borrowed
    int displacementColumns = 0;
    const double* dipoleDerivative = nullptr; // borrowed

    // The replica cell being drawn (-1 outside the periodic pass) and the
    // window square of a running pick.
    int drawingCell = -1;
    // The layer whose style every atom takes while a replica cell of a
    // single-layer display level is drawn; -1 none.
    int forcedLayer = -1;
    // The translation of the replica cell being drawn, for the pick test.
    double drawingOffset[3] = {0.0, 0.0, 0.0};
    double pickSquare[4] = {0.0, 0.0, 0.0, 0.0};
    bool pickSquareSet = false;
    int lastCaptureTiles = 0;
    int lastCaptureSteps = 0;
    QMenu* contextMenu = nullptr; // child, built on first use
    QPointer<CViewFormat> viewFormat;
};

#endif
