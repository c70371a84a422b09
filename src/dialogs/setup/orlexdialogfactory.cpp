#include "dialogs/setup/orlexdialogfactory.h"

#include "dialogs/setup/orlexdialog.h"
#include "main/app/gapp.h"
#include "utils/core/trace.h"

#include <QCoreApplication>
#include <QDebug>
#include <algorithm>

namespace {

COrlexDialogFactory* g_orlexFactory = nullptr;
int g_orlexFactoryCallDepth = 0;

void ForgetOrlexFactory(QObject* factory)
{
    qCDebug(VelorixTrace, "Destroying COrlexDialogFactory");
    if (g_orlexFactory == factory)
        g_orlexFactory = nullptr;
}

} // namespace

COrlexDialogFactory::COrlexDialogFactory(QObject* parent, const char* name)
    : QObject(parent)
{
    ReportIllegalCall(QStringLiteral("COrlexDialogFactory::COrlexDialogFactory()"));
    setObjectName(QLatin1String(name));
}

COrlexDialogFactory::~COrlexDialogFactory()
{
    // The pooled dialogs belong to their hidden parents.
    m_pool.fill(nullptr);
    m_poolCount = 0;
    emit destroyed(this);
    disconnect();
}

COrlexDialog* COrlexDialogFactory::GetDialog()
{
    if (m_poolCount > 0) {
        --m_poolCount;
        QObject* top = m_pool[std::size_t(m_poolCount)];
        m_pool[std::size_t(m_poolCount)] = nullptr;
        return static_cast<COrlexDialog*>(top);
    }
    auto* dialog = new COrlexDialog(GApp::NewHiddenParent(), "orlex_dialog");
    connect(dialog, &QObject::destroyed, this, &COrlexDialogFactory::RemoveOrlexDialogSlot);
    return dialog;
}

void COrlexDialogFactory::ReleaseDialog(COrlexDialog* dialog)
{
    if (!dialog)
        return;
    const auto end = m_pool.begin() + m_poolCount;
    if (std::find(m_pool.begin(), end, static_cast<QObject*>(dialog)) != end)
        return;
    if (m_poolCount == PoolSize) {
        dialog->disconnect(this);
        // Later, not now: a dialog is handed back from inside its own closing
        // signal, and its closing code still runs after it. Its emptied
        // hidden parent goes at the next one's making.
        dialog->deleteLater();
        return;
    }
    m_pool[std::size_t(m_poolCount++)] = dialog;
}

void COrlexDialogFactory::RemoveOrlexDialogSlot(QObject* object)
{
    const auto end = m_pool.begin() + m_poolCount;
    const auto kept = std::remove(m_pool.begin(), end, object);
    std::fill(kept, end, nullptr);
    m_poolCount = int(kept - m_pool.begin());
}

void COrlexDialogFactory::globalDestroyed()
{
    ForgetOrlexFactory(this);
}

COrlexDialogFactory* GlobalOrlexDialogFactory()
{
    if (g_orlexFactory)
        return g_orlexFactory;
    qCDebug(VelorixTrace, "Creating COrlexDialogFactory");
    Q_CHECK_PTR(QCoreApplication::instance());
    if (g_orlexFactoryCallDepth != 0)
        qWarning("ASSERT: \"%s\" in %s (%d)", "callDepth == 0", __FILE__, __LINE__);
    ++g_orlexFactoryCallDepth;
    g_orlexFactory = new COrlexDialogFactory(QCoreApplication::instance(), "global_orlexdialog_factory");
    Q_CHECK_PTR(g_orlexFactory);
    // Not the member slot: the factory emits destroyed() again from the
    // toolkit's destructor, when it is no longer a factory.
    QObject::connect(
        g_orlexFactory, &QObject::destroyed, [](QObject* factory) { ForgetOrlexFactory(factory); });
    --g_orlexFactoryCallDepth;
    return g_orlexFactory;
}
