#ifndef VELORIX_DIALOGS_VIEWPOSTOOL_H
#define VELORIX_DIALOGS_VIEWPOSTOOL_H

#include <QPointer>
#include <QToolBar>

class CGLViewWidget;
class QMainWindow;

// The "Positioning Tools" tool bar of a GL view's main window. For now a
// shell: it docks in its window and knows the view it drives; the quick
// orientations and the rotate and translate controls come with its own work.
class CViewPosTool : public QToolBar
{
    Q_OBJECT

public:
    CViewPosTool(QMainWindow* mainWindow, const char* name);

    // The tool bar's own label, after the owner's caption prefix.
    static QString Label() { return QStringLiteral("Positioning Tools"); }
    void SetGLView(CGLViewWidget* view) { m_pGLView = view; }
    // The view it drives: the view window's current view, else the one set.
    CGLViewWidget* CurrentGLView() const;

private:
    QPointer<CGLViewWidget> m_pGLView;
};

#endif
