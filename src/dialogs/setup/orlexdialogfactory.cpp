#include "dialogs/setup/orlexdialogfactory.h"

#include "dialogs/setup/orlexdialog.h"
#include "main/app/gapp.h"
#include "utils/core/trace.h"

#include <QCoreApplication>
#include <QDebug>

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
    m_pool.Clear();
    emit destroyed(this);
    disconnect();
}

COrlexDialog* COrlexDialogFactory::GetDialog()
{
    if (QObject* pooled = m_pool.Take())
        return static_cast<COrlexDialog*>(pooled);
    auto* dialog = new COrlexDialog(GApp::NewHiddenParent(), "orlex_dialog");
    connect(dialog, &QObject::destroyed, this, &COrlexDialogFactory::RemoveOrlexDialogSlot);
    return dialog;
}

void COrlexDialogFactory::ReleaseDialog(COrlexDialog* dialog)
{
    // A dialog deleted from a full pool leaves its emptied hidden parent,
    // which goes at the next one's making.
    m_pool.Give(dialog, this);
}

void COrlexDialogFactory::RemoveOrlexDialogSlot(QObject* object)
{
    m_pool.Remove(object);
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
