#ifndef VELORIX_GRAPHICS_WINDOWS_SYNCVIEW_H
#define VELORIX_GRAPHICS_WINDOWS_SYNCVIEW_H

#include <QList>
#include <QObject>

class CGLViewWidget;
class TGLMGView;

// The program's synchronised GL views: registered views move together. As
// their event filter it replays the mouse, wheel and arrow-key input of one
// on the others before the one itself handles it; the positioning tool bar
// turns, moves, centres or aligns them all through the group operations. It
// does not own the views; a destroyed view leaves the list at once. One
// instance, made by the View menu as a child of the main window.
class CSyncView : public QObject
{
    Q_OBJECT

public:
    explicit CSyncView(QObject* parent = nullptr, const char* name = "sync_view");

    // Appends the view unless it is already registered.
    void AddView(CGLViewWidget* view);
    // Takes the view out; nothing when it is not registered.
    void RemoveView(CGLViewWidget* view);
    bool Contains(const CGLViewWidget* view) const;
    const QList<CGLViewWidget*>& Views() const { return m_Views; }
    bool Relaying() const { return m_Relaying; }

    // Replays a relayed kind of input of a registered view on the others;
    // never consumes it.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Each view's own operation, in order of registration.
    void Rotate(const double* axis, double angle, bool aboutCentre);
    void TranslateZoom(const double* vector, bool windowUnits);
    void CentreMolecule(bool horizontal, bool vertical, bool fit);
    void ViewAlong(const double* direction);

private slots:
    void glviewDestroyedSlot();

private:
    template <typename Operation, typename TiledOperation>
    void ForEachView(Operation operation, TiledOperation tiledOperation);
    // The tiled view of the view's window while it shows multi-view.
    static TGLMGView* TiledViewOf(const CGLViewWidget* view);

    static bool IsRelayedKind(const QEvent* event);

    QList<CGLViewWidget*> m_Views;
    bool m_Relaying = false;
};

// The main window's sync object ("sync_view"), when there is a main window
// and it has one; else null.
CSyncView* GlobalSyncView();

#endif
