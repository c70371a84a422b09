/*
 * Reads mouse and keyboard state as button flags and supplies small hidden windows to act as
 * parents for other widgets. One holder, a child of the application object, keeps them through
 * guarded pointers that turn null when a widget is deleted elsewhere. A request for a new parent
 * first sweeps out the used-up ones.
 */
#include "main/app/gapp.h"

#include "utils/widgets/listview.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace {

// Holds the hidden parents for the application object, which cannot be a
// widget's parent itself; they go with it.
class HiddenParents : public QObject
{
public:
    explicit HiddenParents(QObject* parent)
        : QObject(parent)
    {
    }
    ~HiddenParents() override
    {
        for (const QPointer<QWidget>& widget : widgets)
            delete widget.data();
    }
    std::vector<QPointer<QWidget>> widgets;
};

HiddenParents* Parents()
{
    // Turns null when the application object deletes the holder, so a later call does not use a
    // dead one.
    static QPointer<HiddenParents> parents;
    if (!parents)
        parents = new HiddenParents(QCoreApplication::instance());
    return parents;
}

} // namespace

int GApp::ButtonState()
{
    return ButtonStateFlags(QGuiApplication::mouseButtons(), QGuiApplication::queryKeyboardModifiers());
}

QWidget* GApp::NewHiddenParent()
{
    std::vector<QPointer<QWidget>>& widgets = Parents()->widgets;
    // A parent without children is deleted here, so a caller must give its new parent a child
    // before the next request or lose it.
    for (auto it = widgets.begin(); it != widgets.end();) {
        if (!*it) {
            it = widgets.erase(it);
        } else if ((*it)->children().isEmpty()) {
            delete it->data();
            it = widgets.erase(it);
        } else {
            ++it;
        }
    }
    auto* widget = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::FramelessWindowHint);
    widget->move(0, 0);
    widget->setFixedSize(5, 5);
    widget->hide();
    widgets.emplace_back(widget);
    return widget;
}

void GApp::ClearHiddenParents()
{
    std::vector<QPointer<QWidget>>& widgets = Parents()->widgets;
    for (const QPointer<QWidget>& widget : widgets)
        delete widget.data();
    widgets.clear();
}
