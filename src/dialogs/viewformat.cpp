/*
 * Sets up a non-modal dialog and ties it to a display data object it watches but doesn't own.
 */
#include "dialogs/viewformat.h"

#include "graphics/displaydata.h"
#include "main/appicon.h"

#include <QIcon>

CViewFormat::CViewFormat(int viewKind, CDisplayData* data, QWidget* parent, const char* name)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , m_ViewKind(viewKind)
{
    if (name)
        setObjectName(QLatin1String(name));
    setModal(false);
    SetDisplayData(data);
    // An empty prefix leaves the title as plain "Display Format".
    setCaption(QString());
    setWindowIcon(QIcon(AppIcon(3)));
}

void CViewFormat::setCaption(const QString& caption)
{
    setWindowTitle(caption + QStringLiteral("Display Format"));
}

void CViewFormat::SetDisplayData(CDisplayData* data)
{
    m_pData = data;
}

CDisplayData* CViewFormat::DisplayData() const
{
    // Null once the object has been deleted, as QPointer clears itself.
    return m_pData.data();
}
