#include "dialogs/setup/duvardialogfactory.h"

#include "dialogs/setup/duvardialog.h"
#include "main/app/gapp.h"
#include "main/window/appwindow.h"
#include "utils/core/trace.h"

#include <QCoreApplication>
#include <QDebug>

#include <algorithm>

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
    if (m_poolCount > 0) {
        --m_poolCount;
        QObject* top = m_pool[std::size_t(m_poolCount)];
        m_pool[std::size_t(m_poolCount)] = nullptr;
        return static_cast<CDuvarDialog*>(top);
    }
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
    if (!dialog)
        return;
    const auto end = m_pool.begin() + m_poolCount;
    if (std::find(m_pool.begin(), end, static_cast<QObject*>(dialog)) != end)
        return;
    if (m_poolCount == PoolSize) {
        // Later, not now: a view hands the dialog back from inside the
        // dialog's own closing signal, and the dialog's closing code still
        // runs after it.
        dialog->disconnect(this);
        dialog->deleteLater();
        return;
    }
    m_pool[std::size_t(m_poolCount++)] = dialog;
}

void CDuvarDialogFactory::RemoveDuvarDialogSlot(QObject* object)
{
    const auto end = m_pool.begin() + m_poolCount;
    const auto kept = std::remove(m_pool.begin(), end, object);
    std::fill(kept, end, nullptr);
    m_poolCount = int(kept - m_pool.begin());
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
