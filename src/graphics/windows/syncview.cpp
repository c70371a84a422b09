/*
 * Makes several GL views move together. An event filter on each registered view catches mouse,
 * wheel and arrow key input and replays it to the other registered views, or only to the sibling
 * tiles when the source is in a tiled window. Rotations and other direct operations go through
 * ForEachView instead. The views are not owned: a view leaves the list through RemoveView or when
 * it is destroyed. During a replay m_Relaying stops the input from being relayed again.
 */
#include "graphics/windows/syncview.h"

#include "graphics/view/glviewwidget.h"
#include "graphics/windows/glmgview.h"
#include "graphics/windows/graphicview.h"
#include "main/window/appwindow.h"

#include <QKeyEvent>
#include <QPointer>

CSyncView::CSyncView(QObject* parent, const char* name)
    : QObject(parent)
{
    if (name)
        setObjectName(QLatin1String(name));
}

void CSyncView::AddView(CGLViewWidget* view)
{
    // A view entered twice would receive every replayed event twice, so a second registration is
    // ignored.
    if (!view || m_Views.contains(view))
        return;
    m_Views.append(view);
    connect(view, &QObject::destroyed, this, &CSyncView::glviewDestroyedSlot);
    view->installEventFilter(this);
}

void CSyncView::RemoveView(CGLViewWidget* view)
{
    // AddView keeps null out of the list, so a null view ends here just like an unregistered one.
    const int index = m_Views.indexOf(view);
    if (index < 0)
        return;
    QObject::disconnect(view, nullptr, this, nullptr);
    view->removeEventFilter(this);
    m_Views.removeAt(index);
}

bool CSyncView::Contains(const CGLViewWidget* view) const
{
    // The list holds pointers to non-const views, and the cast serves only to compare addresses.
    return view && m_Views.contains(const_cast<CGLViewWidget*>(view));
}

void CSyncView::glviewDestroyedSlot()
{
    // The view is half destroyed: only its address is compared.
    QObject* gone = sender();
    for (int i = 0; i < m_Views.size(); ++i) {
        if (static_cast<QObject*>(m_Views[i]) == gone) {
            // The search can stop at the first match because AddView allows no duplicates.
            m_Views.removeAt(i);
            return;
        }
    }
}

bool CSyncView::IsRelayedKind(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Only the arrow keys are shared. Delete, for example, falls to the default and acts only
        // in the view that received it.
        switch (static_cast<const QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}

bool CSyncView::eventFilter(QObject* watched, QEvent* event)
{
    // Without the first test, two registered views could pass a single mouse press back and forth
    // without end.
    if (m_Relaying || !IsRelayedKind(event))
        return false;
    int index = -1;
    for (int i = 0; i < m_Views.size(); ++i) {
        if (static_cast<QObject*>(m_Views[i]) == watched) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return false;
    CGLViewWidget* source = m_Views[index];
    if (TGLMGView* tiled = TiledViewOf(source)) {
        // A tile's input reaches the other tiles of its window only.
        const bool accepted = event->isAccepted();
        m_Relaying = true;
        tiled->RelayEventToTiles(source, event);
        m_Relaying = false;
        event->setAccepted(accepted);
        return false;
    }
    // A replayed input may close a window: the targets are watched, and each
    // is asked again whether it is still registered.
    QList<QPointer<CGLViewWidget>> targets;
    for (CGLViewWidget* view : m_Views)
        if (view != source)
            targets.append(view);
    const bool accepted = event->isAccepted();
    m_Relaying = true;
    for (const QPointer<CGLViewWidget>& target : targets)
        if (target && m_Views.contains(target.data()))
            target->RelayEvent(source, event);
    m_Relaying = false;
    // The source then handles the event as if nobody had seen it before.
    event->setAccepted(accepted);
    // False lets the event go on to the source, which still has to carry out the input itself.
    // Returning true would move the other views and leave this one behind.
    return false;
}

TGLMGView* CSyncView::TiledViewOf(const CGLViewWidget* view)
{
    CGraphicView* window = view ? view->GraphicView() : nullptr;
    // Null means that the view has no window or that its window is not in tiled mode, and the
    // callers then treat it as a single view.
    return window && window->MultiView() ? window->MultiViewWidget() : nullptr;
}

// With a window's single view and its active tile both registered, an angle of 10 reaches
// RotateAll once. Without the record of finished windows the tiles would turn by 20.
template <typename Operation, typename TiledOperation>
void CSyncView::ForEachView(Operation operation, TiledOperation tiledOperation)
{
    // A window's single view and its active tile may both be registered:
    // each tiled view runs its operation once per call, not once per view.
    QList<TGLMGView*> done;
    // An operation may close a window and so shorten the list.
    for (int i = 0; i < m_Views.size(); ++i) {
        if (TGLMGView* tiled = TiledViewOf(m_Views[i])) {
            if (!done.contains(tiled)) {
                done.append(tiled);
                tiledOperation(tiled);
            }
            // The registered view is skipped in a tiled window, so the tiled operation alone has
            // to reach the tiles.
            continue;
        }
        operation(m_Views[i]);
    }
}

void CSyncView::Rotate(const double* axis, double angle, bool aboutCentre)
{
    ForEachView([&](CGLViewWidget* view) { view->Rotate(axis, angle, aboutCentre); },
                [&](TGLMGView* tiled) { tiled->RotateAll(axis, angle, aboutCentre); });
}

void CSyncView::TranslateZoom(const double* vector, bool windowUnits)
{
    ForEachView([&](CGLViewWidget* view) { view->TranslateZoom(vector, windowUnits); },
                [&](TGLMGView* tiled) { tiled->TranslateZoomAll(vector, windowUnits); });
}

void CSyncView::CentreMolecule(bool horizontal, bool vertical, bool fit)
{
    ForEachView([&](CGLViewWidget* view) { view->CentreMolecule(horizontal, vertical, fit); },
                [&](TGLMGView* tiled) { tiled->CentreAll(horizontal, vertical, fit); });
}

void CSyncView::ViewAlong(const double* direction)
{
    ForEachView([&](CGLViewWidget* view) { view->ViewAlong(direction); },
                [&](TGLMGView* tiled) { tiled->ViewAlongAll(direction); });
}

CSyncView* GlobalSyncView()
{
    AppWindow* window = ExistingAppWindow();
    // The object is found by name among the direct children of the main window, so it must have
    // been constructed with exactly this name. Callers have to expect null, both without a main
    // window and without such a child.
    return window ? window->findChild<CSyncView*>(QStringLiteral("sync_view"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}
