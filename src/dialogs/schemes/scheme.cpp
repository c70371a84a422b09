#include "dialogs/schemes/scheme.h"

CScheme::CScheme(const QString& name, const QString& keywords, const QString& title, const QString& lastUsed)
    : m_Name(name), m_Keywords(keywords), m_LastUsed(lastUsed), m_Title(title)
{
}

CKorvaneScheme::CKorvaneScheme(const QString& name, const QString& route, const QString& link0, const QString& title,
                               const QString& additionalInput, const QString& lastUsed)
    : CScheme(name, route, title, lastUsed), m_Link0(link0), m_AdditionalInput(additionalInput)
{
}

COrlexScheme::COrlexScheme(const QString& name, const QString& keywords, const QString& title, const QString& lastUsed)
    : CScheme(name, keywords, title, lastUsed)
{
}
