/*
 * Keeps the texts of a calculation scheme together with the engine setup derived from them. A
 * setter that changes a text feeding the setup ends in UpdateDialogData, a virtual that each
 * engine's record overrides to run its loader, LoadKorvaneSchemeSetup or LoadOrlexSchemeSetup,
 * over its own setup object. Copying and assigning carry over only the texts and derive the setup
 * again. Engine records compare by the derived setup when their texts differ, so two spellings of
 * one job count as equal, while name, title and last use must match exactly.
 */
#include "dialogs/schemes/scheme.h"

namespace {

const char* const SchemeGroupSeparator = "_/_";

} // namespace

// Derives nothing here: a virtual call in a base constructor does not reach the engine's override,
// so each engine constructor calls UpdateDialogData itself once its own texts are in place.
CScheme::CScheme(const QString& name, const QString& keywords, const QString& title, const QString& lastUsed)
    : m_Name(name), m_Keywords(keywords), m_LastUsed(lastUsed), m_Title(title)
{
}

CScheme::CScheme(const CScheme& other) = default;

CScheme& CScheme::operator=(const CScheme& other) = default;

void CScheme::SetKeywords(const QString& keywords)
{
    m_Keywords = keywords;
    UpdateDialogData();
}

void CScheme::SetTitle(const QString& title)
{
    // The title is part of the derived setup: a stale one would make the
    // record match setups it no longer describes.
    m_Title = title;
    UpdateDialogData();
}

QString CScheme::DisplayName(bool raw) const
{
    return raw ? m_Name : DisplayNameOf(m_Name);
}

QString CScheme::DisplayNameOf(const QString& fullName)
{
    QString text = fullName;
    text.replace(QLatin1String(SchemeGroupSeparator), QLatin1String("/"));
    // The entry that only keeps an empty group is no scheme.
    if (text.endsWith(QLatin1String("/(Empty)")))
        return QString();
    // The empty-group test has to come before this step: "Main_/_(Empty)" is "Main/(Empty)" at
    // that point, but without its five-character prefix it would no longer end in "/(Empty)".
    if (text.startsWith(QLatin1String("Main/")))
        text.remove(0, 5);
    return text;
}

// Not virtual: compared through CScheme references, two engine records are judged by these four
// texts alone.
bool CScheme::operator==(const CScheme& other) const
{
    return m_Name == other.m_Name && m_Keywords == other.m_Keywords && m_LastUsed == other.m_LastUsed
           && m_Title == other.m_Title;
}

void LoadKorvaneSchemeSetup(CDuvarDialogData& data, const QString& route, const QString& link0,
                            const QString& title, const QString& additionalInput, const QString& parentBaseName)
{
    // NormalizeKeywords changes its argument, so it gets a copy and the caller's route stays as it
    // was typed.
    QString canonical = route;
    NormalizeKeywords(canonical);
    // Held in a variable because the loader gets a pointer into it; an empty name is passed as
    // null.
    const QByteArray parent = parentBaseName.toLocal8Bit();
    data.LoadFromInput(link0.toLatin1().constData(), canonical.toLatin1().constData(),
                       title.toLatin1().constData(), nullptr, parent.isEmpty() ? nullptr : parent.constData(),
                       false, true, true);
    // The sections are read as Latin-1: file names and the title are taken
    // again whole, as applying a scheme takes them.
    data.m_link0.SetLink0String(link0);
    if (!title.isEmpty())
        data.m_title = title;
    data.SetAdditionalInput(additionalInput, false, false);
}

CKorvaneScheme::CKorvaneScheme()
{
    UpdateDialogData();
}

CKorvaneScheme::CKorvaneScheme(const QString& name, const QString& route, const QString& link0, const QString& title,
                               const QString& additionalInput, const QString& lastUsed)
    : CScheme(name, route, title, lastUsed), m_Link0(link0), m_AdditionalInput(additionalInput)
{
    UpdateDialogData();
}

// The other record's setup is not copied, so changes made to it through the non-const DialogData()
// stay behind.
CKorvaneScheme::CKorvaneScheme(const CKorvaneScheme& other)
    : CScheme(other), m_Link0(other.m_Link0), m_AdditionalInput(other.m_AdditionalInput)
{
    UpdateDialogData();
}

void CKorvaneScheme::UpdateDialogData()
{
    LoadKorvaneSchemeSetup(m_DialogData, m_Keywords, m_Link0, m_Title, m_AdditionalInput);
}

void CKorvaneScheme::SetTexts(const QString& name, const QString& route, const QString& link0, const QString& title,
                              const QString& additionalInput, const QString& lastUsed)
{
    if (name == m_Name && route == m_Keywords && link0 == m_Link0 && title == m_Title
        && additionalInput == m_AdditionalInput && lastUsed == m_LastUsed)
        return;
    // The fields are set directly, since going through the setters would derive the setup several
    // times, at first from a mix of old and new texts.
    m_Name = name;
    m_Keywords = route;
    m_Link0 = link0;
    m_Title = title;
    m_AdditionalInput = additionalInput;
    m_LastUsed = lastUsed;
    UpdateDialogData();
}

void CKorvaneScheme::SetLink0(const QString& link0)
{
    m_Link0 = link0;
    UpdateDialogData();
}

void CKorvaneScheme::SetAdditionalInput(const QString& additionalInput)
{
    m_AdditionalInput = additionalInput;
    UpdateDialogData();
}

CKorvaneScheme& CKorvaneScheme::operator=(const CKorvaneScheme& other)
{
    if (this == &other)
        return *this;
    CScheme::operator=(other);
    m_Link0 = other.m_Link0;
    m_AdditionalInput = other.m_AdditionalInput;
    UpdateDialogData();
    return *this;
}

bool CKorvaneScheme::operator==(const CKorvaneScheme& other) const
{
    // Equal texts settle the matter without comparing the setups. The title is not part of this
    // test because it has to match in either case.
    const bool sameTexts = m_Keywords == other.m_Keywords && m_Link0 == other.m_Link0
                           && m_AdditionalInput == other.m_AdditionalInput;
    return m_Name == other.m_Name && (sameTexts || m_DialogData.IsEqual(other.m_DialogData))
           && m_Title == other.m_Title && m_LastUsed == other.m_LastUsed;
}

void LoadOrlexSchemeSetup(COrlexDialogData& data, const QString& keywords, const QString& title)
{
    QString expanded = keywords;
    COrlexDialogData::ExpandAbbreviations(expanded);
    const QByteArray line = expanded.toLatin1();
    const QByteArray titleText = title.toLatin1();
    data.LoadKeywordLine(line.constData(), titleText.constData(), nullptr, nullptr, false);
    // The reader takes the title as Latin-1; the record keeps it whole, as
    // the Korvane records do.
    if (!title.isEmpty())
        data.m_title = title;
}

COrlexScheme::COrlexScheme()
{
    UpdateDialogData();
}

COrlexScheme::COrlexScheme(const QString& name, const QString& keywords, const QString& title, const QString& lastUsed)
    : CScheme(name, keywords, title, lastUsed)
{
    UpdateDialogData();
}

COrlexScheme::COrlexScheme(const COrlexScheme& other)
    : CScheme(other)
{
    UpdateDialogData();
}

void COrlexScheme::UpdateDialogData()
{
    LoadOrlexSchemeSetup(m_DialogData, m_Keywords, m_Title);
}

void COrlexScheme::SetTexts(const QString& name, const QString& keywords, const QString& title,
                            const QString& lastUsed)
{
    if (name == m_Name && keywords == m_Keywords && title == m_Title && lastUsed == m_LastUsed)
        return;
    m_Name = name;
    m_Keywords = keywords;
    m_Title = title;
    m_LastUsed = lastUsed;
    UpdateDialogData();
}

COrlexScheme& COrlexScheme::operator=(const COrlexScheme& other)
{
    if (this == &other)
        return *this;
    CScheme::operator=(other);
    // Has to follow the base assignment, which brings in the keywords and the title that the
    // derivation reads.
    UpdateDialogData();
    return *this;
}

bool COrlexScheme::operator==(const COrlexScheme& other) const
{
    return m_Name == other.m_Name && (m_Keywords == other.m_Keywords || m_DialogData.IsEqual(other.m_DialogData))
           && m_Title == other.m_Title && m_LastUsed == other.m_LastUsed;
}
