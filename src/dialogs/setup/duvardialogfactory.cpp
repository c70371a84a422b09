#include "dialogs/setup/duvardialogfactory.h"

#include "dialogs/setup/duvardialog.h"
#include "main/app/gapp.h"
#include "main/window/appwindow.h"
#include "utils/core/trace.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

CDuvarDialogFactory* g_factory = nullptr;
int g_callDepth = 0;

void ForgetFactory(QObject* factory)
{
    qCDebug(VelorixTrace, "Destroying CDuvarDialogFactory");
    if (g_factory == factory)
        g_factory = nullptr;
}

} // namespace

CDuvarDialogFactory::CDuvarDialogFactory(QObject* parent, const char* name)
    : QObject(parent)
{
    setObjectName(QLatin1String(name));
}

CDuvarDialog* CDuvarDialogFactory::GetDialog()
{
    if (QObject* pooled = m_pool.Take())
        return static_cast<CDuvarDialog*>(pooled);
    // Without a main window (tools, tests) a hidden parent keeps the dialog
    // a top-level window that is freed with the others at exit.
    QWidget* parent = ExistingAppWindow();
    if (!parent)
        parent = GApp::NewHiddenParent();
    auto* dialog = new CDuvarDialog(parent, "duvar_dialog");
    connect(dialog, &QObject::destroyed, this, &CDuvarDialogFactory::RemoveDuvarDialogSlot);
    return dialog;
}

void CDuvarDialogFactory::ReleaseDialog(CDuvarDialog* dialog)
{
    m_pool.Give(dialog, this);
}

void CDuvarDialogFactory::RemoveDuvarDialogSlot(QObject* object)
{
    m_pool.Remove(object);
}

void CDuvarDialogFactory::globalDestroyed()
{
    ForgetFactory(this);
}

CDuvarDialogFactory* GlobalDuvarDialogFactory()
{
    if (g_factory)
        return g_factory;
    qCDebug(VelorixTrace, "Creating CDuvarDialogFactory");
    Q_CHECK_PTR(QCoreApplication::instance());
    if (g_callDepth != 0)
        qWarning("ASSERT: \"%s\" in %s (%d)", "callDepth == 0", __FILE__, __LINE__);
    ++g_callDepth;
    g_factory = new CDuvarDialogFactory(QCoreApplication::instance(), "global_korvadialog_factory");
    // Not the member slot: by the time destroyed() is emitted the object is
    // no longer a factory.
    QObject::connect(g_factory, &QObject::destroyed, [](QObject* factory) { ForgetFactory(factory); });
    --g_callDepth;
    return g_factory;
}
