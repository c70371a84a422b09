#include "dialogs/common/helpdialog.h"

#include <QCoreApplication>
#include <QPointer>

CHelpDialog::CHelpDialog(const QString& page, const char* name)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                           | Qt::WindowCloseButtonHint),
      m_requestedPage(page)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

void CHelpDialog::ShowPage(const QString& key, bool, bool)
{
    m_requestedPage = key;
}

CHelpDialog* GlobalHelpDialog()
{
    static QPointer<CHelpDialog> instance;
    static int callDepth = 0;
    if (instance)
        return instance;
    if (callDepth != 0)
        qWarning("ASSERT: \"%s\" in %s (%d)", "callDepth == 0", __FILE__, __LINE__);
    ++callDepth;
    instance = new CHelpDialog(QStringLiteral("introduction"), nullptr);
    --callDepth;
    if (QCoreApplication* application = QCoreApplication::instance())
        QObject::connect(application, &QCoreApplication::aboutToQuit, instance.data(), &QObject::deleteLater);
    return instance;
}
