/*
 * Passes one operation, such as a rotation, on to the registered views in turn, so that they move
 * together. Views enter and leave the list through AddView and RemoveView, and the destroyed
 * signal takes out one that dies while registered. The shared instance is looked up by object name
 * under the application window.
 */
#include "graphics/syncview.h"

#include "graphics/glviewwidget.h"
#include "main/appwindow.h"

CSyncView::CSyncView(QObject* parent, const char* name)
    : QObject(parent)
{
    if (name)
        setObjectName(QLatin1String(name));
}

void CSyncView::AddView(CGLViewWidget* view)
{
    // Refusing duplicates keeps an operation from reaching a view twice and leaves one destroyed
    // connection per view.
    if (!view || m_Views.contains(view))
        return;
    m_Views.append(view);
    connect(view, &QObject::destroyed, this, &CSyncView::glviewDestroyedSlot);
}

void CSyncView::RemoveView(CGLViewWidget* view)
{
    const int index = m_Views.indexOf(view);
    if (index < 0)
        return;
    // Without this, adding the view again would connect the slot a second time.
    QObject::disconnect(view, nullptr, this, nullptr);
    m_Views.removeAt(index);
}

bool CSyncView::Contains(const CGLViewWidget* view) const
{
    return view && m_Views.contains(const_cast<CGLViewWidget*>(view));
}

void CSyncView::glviewDestroyedSlot()
{
    // The view is half destroyed: only its address is compared.
    QObject* gone = sender();
    // Compared as QObject pointers, since the signal comes from the QObject destructor, when the
    // derived part is already gone.
    for (int i = 0; i < m_Views.size(); ++i) {
        if (static_cast<QObject*>(m_Views[i]) == gone) {
            m_Views.removeAt(i);
            return;
        }
    }
}

template <typename Operation>
void CSyncView::ForEachView(Operation operation)
{
    // An operation may close a window and so shorten the list.
    for (int i = 0; i < m_Views.size(); ++i)
        operation(m_Views[i]);
}

void CSyncView::Rotate(const double* axis, double angle, bool aboutCentre)
{
    ForEachView([&](CGLViewWidget* view) { view->Rotate(axis, angle, aboutCentre); });
}

void CSyncView::TranslateZoom(const double* vector, bool windowUnits)
{
    ForEachView([&](CGLViewWidget* view) { view->TranslateZoom(vector, windowUnits); });
}

void CSyncView::CentreMolecule(bool horizontal, bool vertical, bool fit)
{
    ForEachView([&](CGLViewWidget* view) { view->CentreMolecule(horizontal, vertical, fit); });
}

void CSyncView::ViewAlong(const double* direction)
{
    ForEachView([&](CGLViewWidget* view) { view->ViewAlong(direction); });
}

// Null when there is no window or no direct child named sync_view, so callers must check.
CSyncView* GlobalSyncView()
{
    AppWindow* window = ExistingAppWindow();
    return window ? window->findChild<CSyncView*>(QStringLiteral("sync_view"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}
