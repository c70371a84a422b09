#ifndef VELORIX_DIALOGS_SCHEMES_SCHEME_H
#define VELORIX_DIALOGS_SCHEMES_SCHEME_H

#include <QString>

// A named calculation scheme: the texts that describe one engine's setup
// (keyword line, title) and the date of its last use. The engine records add
// their own texts. For now the records keep their texts only.
class CScheme
{
public:
    CScheme() = default;
    CScheme(const QString& name, const QString& keywords, const QString& title, const QString& lastUsed);
    virtual ~CScheme() = default;

    const QString& Name() const { return m_Name; }
    const QString& Keywords() const { return m_Keywords; }
    const QString& LastUsed() const { return m_LastUsed; }
    const QString& Title() const { return m_Title; }

protected:
    QString m_Name;
    QString m_Keywords;
    QString m_LastUsed;
    QString m_Title;
};

// A Korvane scheme: route, Link 0 text, title and additional input.
class CKorvaneScheme : public CScheme
{
public:
    CKorvaneScheme() = default;
    CKorvaneScheme(const QString& name, const QString& route, const QString& link0, const QString& title,
                   const QString& additionalInput, const QString& lastUsed);

    const QString& Route() const { return m_Keywords; }
    const QString& Link0() const { return m_Link0; }
    const QString& AdditionalInput() const { return m_AdditionalInput; }

private:
    QString m_Link0;
    QString m_AdditionalInput;
};

// An Orlex scheme: keyword line and title.
class COrlexScheme : public CScheme
{
public:
    COrlexScheme() = default;
    COrlexScheme(const QString& name, const QString& keywords, const QString& title, const QString& lastUsed);
};

#endif
