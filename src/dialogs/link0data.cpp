/*
 * Stores the Link 0 text and hands it back unchanged, whichever form of file names is asked for.
 */
#include "dialogs/link0data.h"

CLink0Data::CLink0Data(QObject* parent, const QString& name)
    : QObject(parent)
{
    setObjectName(name);
}

QString CLink0Data::Link0String(bool placeholders, bool fullPath) const
{
    Q_UNUSED(placeholders)
    Q_UNUSED(fullPath)
    return m_Link0Text;
}

void CLink0Data::SetLink0String(const QString& text)
{
    m_Link0Text = text;
}
