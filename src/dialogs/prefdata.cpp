#include "dialogs/prefdata.h"

#include "utils/fileutil.h"

#include <QCoreApplication>
#include <QPointer>

CPrefData::CPrefData(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("global_prefdata"));
}

void CPrefData::SetScratchDirectory(const QString& directory, bool notify)
{
    Q_UNUSED(notify) // nobody listens for changes yet
    if (directory.isEmpty() || DirectoryExists(directory, false))
        m_ScratchDirectory = directory;
}

CPrefData* GlobalPrefData()
{
    static QPointer<CPrefData> instance;
    if (!instance) {
        qDebug("Creating CPrefData");
        instance = new CPrefData(QCoreApplication::instance());
        QObject::connect(instance, &QObject::destroyed, [] { qDebug("Destroying CPrefData"); });
    }
    return instance;
}
