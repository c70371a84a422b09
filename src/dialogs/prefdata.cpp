/*
 * Keeps the one preferences object, made on the first request, and lets it hold its scratch
 * directory and clean-up settings.
 */
#include "dialogs/prefdata.h"

#include "dialogs/cleandata.h"
#include "utils/fileutil.h"

#include <QCoreApplication>
#include <QPointer>

CPrefData::CPrefData(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("global_prefdata"));
    m_CleanData = new CCleanData(this, QStringLiteral("pref_clean_data"));
    m_CleanData->LoadRegData(false); // the values read when the first instance was made
}

void CPrefData::SetScratchDirectory(const QString& directory, bool notify)
{
    Q_UNUSED(notify) // nobody listens for changes yet
    if (directory.isEmpty() || DirectoryExists(directory, false))
        m_ScratchDirectory = directory;
}

CPrefData* GlobalPrefData()
{
    // The application object deletes its child, which clears the QPointer; a later call then makes
    // a new object instead of returning a dangling pointer.
    static QPointer<CPrefData> instance;
    if (!instance) {
        qDebug("Creating CPrefData");
        instance = new CPrefData(QCoreApplication::instance());
        QObject::connect(instance, &QObject::destroyed, [] { qDebug("Destroying CPrefData"); });
    }
    return instance;
}
