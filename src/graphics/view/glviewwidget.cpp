/*
 * Sets up and tears down an OpenGL view, swaps the settings objects and molecule it draws, and
 * decides when it is redrawn. A settings object reports a change through dataUpdated(), which ends
 * in Refresh(true): the surface lists are invalidated and a visible view updates its view volume.
 * Ownership follows the QObject parent, so a view replaces and deletes its own settings objects
 * but merely disconnects from shared ones, and it falls back to a shared default when one dies.
 * Dynamic drawing runs on a timer whose ticks sample a sine into dynamicValue.
 */
#include "graphics/view/glviewwidget.h"

#include "dialogs/plots/viewvibdata.h"
#include "dialogs/preferences/chargedata.h"
#include "graphics/surfaces/contour.h"
#include "graphics/surfaces/surface.h"
#include "graphics/view/displaydata.h"
#include "graphics/windows/graphicview.h"
#include "rbuilder/molecule/molecule.h"

#include <QTimer>

#include <cmath>
#include <utility>

namespace {

// The process-wide settings objects of views that have none of their own.
struct ViewDefaults
{
    // Filled by the first view's Init and null again after DeleteSharedDefaults, so readers must
    // allow for null.
    CDisplayData* display = nullptr;
    CChargeData* charge = nullptr;
    CViewVibData* vib = nullptr;
};

ViewDefaults& Defaults()
{
    static ViewDefaults defaults;
    return defaults;
}

} // namespace

// The number is registered once, on the first call. Qt takes User + 1001 only as a hint and picks
// another number when that one is in use, so compare event types with this function and not with
// the constant.
QEvent::Type CGLViewWidget::TGenEvent::EventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType(QEvent::User + 1001));
    return type;
}

// qobject_cast gives null for an empty pointer as well as for an object of another class, so one
// test of the result covers both cases.
CSurface* CGLObjectEntry::Surface() const
{
    return qobject_cast<CSurface*>(object.data());
}

CContour* CGLObjectEntry::Contour() const
{
    return qobject_cast<CContour*>(object.data());
}

// The compiled list and its flags take part, so two entries for the same object differ when only
// one of them has a valid list.
bool CGLObjectEntry::operator==(const CGLObjectEntry& other) const
{
    return object == other.object && listStyle == other.listStyle && listViewDir[0] == other.listViewDir[0]
           && listViewDir[1] == other.listViewDir[1] && listViewDir[2] == other.listViewDir[2]
           && list == other.list && listValid == other.listValid && shown == other.shown;
}

// Values are compared exactly, without a tolerance, so a camera that differs by one rounding step
// counts as changed. A field added to the state has to be added here by hand, or changes to it go
// unnoticed.
bool CGLViewStateData::operator==(const CGLViewStateData& o) const
{
    return fitPending == o.fitPending && active == o.active && notifyModelView == o.notifyModelView
           && std::equal(modelView, modelView + 16, o.modelView)
           && std::equal(projection, projection + 16, o.projection)
           && std::equal(viewport, viewport + 4, o.viewport) && renderMode == o.renderMode
           && selection == o.selection && statusText == o.statusText && pressTime == o.pressTime
           && dragState == o.dragState && pickSize == o.pickSize && lastX == o.lastX && lastY == o.lastY
           && pressX == o.pressX && pressY == o.pressY && dragging == o.dragging && ignoreMouse == o.ignoreMouse
           && relaying == o.relaying && inClick == o.inClick && manualDraw == o.manualDraw
           && manualValue == o.manualValue && rotationCentre == o.rotationCentre && moveAtoms == o.moveAtoms
           && left == o.left && right == o.right && top == o.top && bottom == o.bottom && zNear == o.zNear
           && zFar == o.zFar && zoom == o.zoom && unitsPerPixel == o.unitsPerPixel && topLeft == o.topLeft
           && bottomRight == o.bottomRight && down == o.down && up == o.up && rightVector == o.rightVector
           && leftVector == o.leftVector && viewDir == o.viewDir && toViewer == o.toViewer && viewWidth == o.viewWidth
           && viewHeight == o.viewHeight && capturing == o.capturing && tileIndex == o.tileIndex
           && tileCount == o.tileCount && sphereSlices == o.sphereSlices && cylinderSlices == o.cylinderSlices
           && maxElementsIndices == o.maxElementsIndices && mesaRenderer == o.mesaRenderer
           && preview == o.preview && contextPending == o.contextPending && menuX == o.menuX
           && menuY == o.menuY && menuShowing == o.menuShowing && dragArmed == o.dragArmed
           && altLatch == o.altLatch && dropButtons == o.dropButtons && planePoints == o.planePoints
           && rubberBand == o.rubberBand && viewKey == o.viewKey && drawingReference == o.drawingReference
           && surfaces == o.surfaces && contours == o.contours;
}

CGLViewWidget::CGLViewWidget(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : RGLWidget(parent, name, flags)
{
    // Init comes first because the setters fall back on the shared defaults that it creates. The
    // three objects made below have this view as parent, which is what later lets the setters
    // delete them.
    Init();
    SetDisplayData(new CDisplayData(this, QStringLiteral("display_data")));
    SetChargeData(new CChargeData(this, QStringLiteral("charge_data")));
    SetViewVibData(new CViewVibData(this, QStringLiteral("viewvib_data")));
}

CGLViewWidget::CGLViewWidget(CDisplayData* display, CChargeData* charge, CViewVibData* vib, QWidget* parent,
                             const char* name, Qt::WindowFlags flags)
    : RGLWidget(parent, name, flags)
{
    Init();
    SetDisplayData(display);
    SetChargeData(charge);
    SetViewVibData(vib);
}

void CGLViewWidget::Init()
{
    // The search stops at the nearest CGraphicView ancestor; graphicView stays null when the view
    // is embedded in something else.
    for (QWidget* w = parentWidget(); w && !graphicView; w = w->parentWidget())
        graphicView = dynamic_cast<CGraphicView*>(w);
    // The defaults get no parent, so the parent test in the setters never matches them and no
    // single view can delete them.
    ViewDefaults& defaults = Defaults();
    if (!defaults.display)
        defaults.display = new CDisplayData(nullptr, QStringLiteral("def_display_data"));
    if (!defaults.charge)
        defaults.charge = new CChargeData(nullptr, QStringLiteral("def_charge_data"));
    if (!defaults.vib)
        defaults.vib = new CViewVibData(nullptr, QStringLiteral("def_viewvib_data"));
    setAcceptDrops(true);
    // Move events then arrive without a pressed button too.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

CGLViewWidget::~CGLViewWidget()
{
    // The lists of the attached objects are this view's; the cached
    // primitives belong to the share group and stay for the other views.
    if (isValid()) {
        // Display list numbers mean something only in the context they were made in, so it has to
        // be current before they are deleted.
        makeCurrent();
        for (auto* entries : {&surfaces, &contours}) {
            for (const CGLObjectEntry& entry : *entries) {
                if (entry.list != 0)
                    glDeleteLists(entry.list, 1);
            }
        }
    }
    // Settings objects that are children die in the base class destructors, after this body. Still
    // connected, their destroyed() signal would call a slot of a view whose own part is already
    // gone.
    if (displayData)
        displayData->disconnect(this);
    if (chargeData)
        chargeData->disconnect(this);
    if (vibData)
        vibData->disconnect(this);
}

void CGLViewWidget::DeleteSharedDefaults()
{
    // Views still showing a default fall back to the default again when it
    // goes: the pointers are cleared first so they do not pick up a dying one.
    ViewDefaults& defaults = Defaults();
    // Each delete emits destroyed(), and the views that used the object end up with a null
    // settings pointer. A view constructed later creates new defaults in Init.
    delete std::exchange(defaults.display, nullptr);
    delete std::exchange(defaults.charge, nullptr);
    delete std::exchange(defaults.vib, nullptr);
}

void CGLViewWidget::ConnectSettings(QObject* object, const char* destroyedSlot)
{
    // The string form of connect looks the signal up by name at run time, which lets one helper
    // serve three unrelated classes. A class without dataUpdated() would show up only as a warning
    // when the program runs.
    connect(object, SIGNAL(dataUpdated()), this, SLOT(RefreshSlot()));
    connect(object, SIGNAL(destroyed()), this, destroyedSlot);
}

// The three setters share one pattern: let go of the old object (deleting
// it when it is ours), take the new one or the shared default, listen to it.
void CGLViewWidget::SetDisplayData(CDisplayData* data)
{
    if (displayData) {
        // Disconnecting before the delete keeps destroyed() from calling this setter again from
        // inside itself. It also leaves just one connection when the same object is set twice, a
        // case the test below exempts from deletion.
        displayData->disconnect(this);
        if (displayData->parent() == this && displayData != data)
            delete displayData;
    }
    displayData = data ? data : Defaults().display;
    if (displayData)
        ConnectSettings(displayData, SLOT(displayDataDestroyedSlot()));
    if (isVisible())
        Refresh(true);
}

void CGLViewWidget::SetChargeData(CChargeData* data)
{
    if (chargeData) {
        chargeData->disconnect(this);
        if (chargeData->parent() == this && chargeData != data)
            delete chargeData;
    }
    chargeData = data ? data : Defaults().charge;
    if (chargeData)
        ConnectSettings(chargeData, SLOT(chargeDataDestroyedSlot()));
    if (isVisible())
        Refresh(true);
}

void CGLViewWidget::SetViewVibData(CViewVibData* data)
{
    if (vibData) {
        vibData->disconnect(this);
        if (vibData->parent() == this && vibData != data)
            delete vibData;
    }
    vibData = data ? data : Defaults().vib;
    if (vibData)
        ConnectSettings(vibData, SLOT(viewVibDataDestroyedSlot()));
    if (isVisible())
        Refresh(true);
}

void CGLViewWidget::displayDataDestroyedSlot()
{
    // Without this the setter would call into an object that is being destroyed. If the dying
    // object is the shared default, its pointer was cleared beforehand and the view is left with
    // null.
    displayData = nullptr; // already gone: nothing to disconnect or delete
    SetDisplayData(nullptr);
}

void CGLViewWidget::chargeDataDestroyedSlot()
{
    chargeData = nullptr;
    SetChargeData(nullptr);
}

void CGLViewWidget::viewVibDataDestroyedSlot()
{
    vibData = nullptr;
    SetViewVibData(nullptr);
}

void CGLViewWidget::SetMolecule(CMolecule* newMolecule)
{
    // A former molecule that dies later must not clear the one shown by then.
    if (molecule)
        disconnect(molecule.data(), &QObject::destroyed, this, &CGLViewWidget::MoleculeDestroyed);
    molecule = newMolecule;
    if (molecule)
        connect(molecule.data(), &QObject::destroyed, this, &CGLViewWidget::MoleculeDestroyed);
    RemoveSurface(nullptr);
    RemoveContour(nullptr);
    if (isVisible())
        Refresh(true);
}

CMolecule* CGLViewWidget::Molecule() const
{
    return molecule.data();
}

CMolecule* CGLViewWidget::ReferenceMolecule() const
{
    return reference.data();
}

// Qt clears a QPointer before it emits destroyed(), so SetMolecule finds no old molecule to
// disconnect from and goes straight on to removing the surfaces and contours.
void CGLViewWidget::MoleculeDestroyed()
{
    SetMolecule(nullptr);
}

void CGLViewWidget::SetReferenceMolecule(CMolecule* other)
{
    // The shown molecule is not taken as its own reference; passing it clears the reference. The
    // QPointer turns null by itself when the reference is deleted, so no destroyed() connection is
    // needed.
    reference = other == molecule.data() ? nullptr : other;
    if (isVisible())
        Refresh(true);
}

void CGLViewWidget::SetActive(bool on)
{
    const bool changed = active != on;
    active = on;
    // Activation needs only a repaint, whereas SetPreview goes through a full rebuild.
    if (changed && isVisible())
        update();
}

void CGLViewWidget::SetPreview(bool on)
{
    const bool changed = preview != on;
    preview = on;
    if (changed && isVisible())
        Refresh(true);
}

void CGLViewWidget::Refresh(bool rebuild)
{
    // A hidden view draws nothing now, but the lists it compiled before the
    // change must not come back when it is shown again.
    if (rebuild)
        InvalidateSurfaceLists();
    if (!isVisible())
        return;
    makeCurrent();
    if (rebuild)
        UpdateViewVolume();
    else
        update();
}

void CGLViewWidget::RefreshSlot()
{
    Refresh(true);
}

// The entries stay attached. Their numbers are zeroed even when the context is no longer valid,
// because a stale number could later be taken for a list of a new context.
void CGLViewWidget::FreeGLResources()
{
    if (isValid())
        makeCurrent();
    for (auto* entries : {&surfaces, &contours}) {
        for (CGLObjectEntry& entry : *entries) {
            if (entry.list != 0 && isValid())
                glDeleteLists(entry.list, 1);
            entry.list = 0;
            entry.listValid = false;
        }
    }
    RGLWidget::FreeGLResources();
}

void CGLViewWidget::SetDynamicDrawing(bool on, int steps, int amplitude)
{
    dynamicSuspended = false;
    if (!on) {
        dynamicOn = false;
        delete dynamicTimer;
        dynamicTimer = nullptr;
        if (isVisible())
            update();
        return;
    }
    dynamicSteps = steps;
    dynamicArgument = amplitude;
    dynamicOn = true;
    // A quarter of the sine takes the given number of steps: with 10 steps the phase grows by
    // about 0.157 per tick and a full cycle lasts 40 ticks. Zero steps count as 1 to avoid
    // dividing by zero.
    dynamicStep = (M_PI * 0.5) / (steps != 0 ? steps : 1);
    dynamicAmplitude = amplitude;
    // When the drawing already runs, the timer and the phase carry on, so a new step count or
    // amplitude takes effect without a jump back to the start. The animation delay is read only
    // here, when the timer is made.
    if (!dynamicTimer) {
        dynamicTimer = new QTimer(this);
        connect(dynamicTimer, &QTimer::timeout, this, &CGLViewWidget::DynamicUpdate);
        dynamicTimer->start(displayData ? displayData->m_AnimationDelay : 0);
        dynamicPhase = 0.0;
    }
}

void CGLViewWidget::DynamicUpdate()
{
    // The value is taken before the phase advances, so the first tick gives 0. An amplitude of 5
    // swings between -0.5 and 0.5. The phase also moves on while the view is hidden.
    dynamicValue = std::sin(dynamicPhase) * dynamicAmplitude / 10.0;
    if (isVisible())
        update();
    dynamicPhase += dynamicStep;
}

void CGLViewWidget::SetManualDrawing(bool on, double value)
{
    // The request is refused as a whole, even one to switch manual drawing off, and the stored
    // state stays as it was. When accepted it only stores the values; no repaint is asked for.
    if (dynamicOn) {
        qWarning("DrawManual cannot be used when DrawingDynamic is active.");
        return;
    }
    manualDraw = on;
    manualValue = on ? value : 0.0;
}

bool CGLViewWidget::event(QEvent* e)
{
    // While a capture runs, input is swallowed so nothing can change (or
    // delete) the view between tiles.
    if (capturing) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::DragLeave:
        case QEvent::Drop:
        case QEvent::Close:
        case QEvent::InputMethod:
        case QEvent::TabletMove:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            // Accepting the event and returning true also keeps Qt from offering it to the parent
            // widget. Paint and timer events are not in the list and still get through.
            e->accept();
            return true;
        default:
            break;
        }
    }
    // The first click on an inactive view only activates it.
    if (e->type() == QEvent::Enter)
        ignoreMouse = !isEnabled() || !active;
    // menuShowing drops only when this posted event is delivered, not at the moment the menu
    // closes.
    if (e->type() == TGenEvent::EventType()) {
        menuShowing = false;
        return true;
    }
    return RGLWidget::event(e);
}
