#ifndef VELORIX_DIALOGS_SCHEMES_SCHEME_H
#define VELORIX_DIALOGS_SCHEMES_SCHEME_H

#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/orlexdialogdata.h"

#include <QString>

// A named calculation scheme: the texts that describe one engine's setup
// (keyword line, title) and the date of its last use. The engine records add
// their own texts and a setup description derived from them, which is what
// the scheme boxes compare a molecule's setup with.
class CScheme
{
public:
    CScheme() = default;
    CScheme(const QString& name, const QString& keywords, const QString& title, const QString& lastUsed);
    CScheme(const CScheme& other);
    virtual ~CScheme() = default;

    // Derives the engine's setup description from the texts.
    virtual void UpdateDialogData() {}

    const QString& Name() const { return m_Name; }
    const QString& Keywords() const { return m_Keywords; }
    const QString& LastUsed() const { return m_LastUsed; }
    const QString& Title() const { return m_Title; }

    void SetName(const QString& name) { m_Name = name; }
    void SetKeywords(const QString& keywords);
    void SetLastUsed(const QString& lastUsed) { m_LastUsed = lastUsed; }
    void SetTitle(const QString& title);

    // Raw: the full name as stored ("Solvent_/_Opt"); else the name users
    // see ("Solvent/Opt", "Opt" for group Main, empty for an empty group).
    QString DisplayName(bool raw) const;
    static QString DisplayNameOf(const QString& fullName);

    CScheme& operator=(const CScheme& other);
    bool operator==(const CScheme& other) const;
    bool operator!=(const CScheme& other) const { return !(*this == other); }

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
    CKorvaneScheme();
    CKorvaneScheme(const QString& name, const QString& route, const QString& link0, const QString& title,
                   const QString& additionalInput, const QString& lastUsed);
    CKorvaneScheme(const CKorvaneScheme& other);

    void UpdateDialogData() override;

    const QString& Route() const { return m_Keywords; }
    const QString& Link0() const { return m_Link0; }
    const QString& AdditionalInput() const { return m_AdditionalInput; }
    // The setup the texts describe; derived anew whenever a text feeding it
    // changes.
    const CDuvarDialogData& DialogData() const { return m_DialogData; }
    CDuvarDialogData& DialogData() { return m_DialogData; }

    // Replaces all texts; derives the setup once, and only when a text
    // changed (boxes refill their own records on every refill).
    void SetTexts(const QString& name, const QString& route, const QString& link0, const QString& title,
                  const QString& additionalInput, const QString& lastUsed);
    void SetLink0(const QString& link0);
    void SetAdditionalInput(const QString& additionalInput);

    // Copies the texts and derives the setup from them.
    CKorvaneScheme& operator=(const CKorvaneScheme& other);
    // Records whose texts differ but describe the same setup are equal.
    bool operator==(const CKorvaneScheme& other) const;
    bool operator!=(const CKorvaneScheme& other) const { return !(*this == other); }

private:
    CDuvarDialogData m_DialogData;
    QString m_Link0;
    QString m_AdditionalInput;
};

// An Orlex scheme: keyword line and title. Its job description is made with
// the record, which reports the engine's switched-off support once.
class COrlexScheme : public CScheme
{
public:
    COrlexScheme();
    COrlexScheme(const QString& name, const QString& keywords, const QString& title, const QString& lastUsed);
    COrlexScheme(const COrlexScheme& other);

    void UpdateDialogData() override;

    // The job description the texts describe; derived anew whenever a text
    // feeding it changes.
    const COrlexDialogData& DialogData() const { return m_DialogData; }
    COrlexDialogData& DialogData() { return m_DialogData; }

    // Replaces all texts; derives the job description once, and only when a
    // text changed (boxes refill their own records on every refill).
    void SetTexts(const QString& name, const QString& keywords, const QString& title, const QString& lastUsed);

    // Copies the texts and derives the job description from them.
    COrlexScheme& operator=(const COrlexScheme& other);
    // Records whose keyword lines differ but describe the same job are equal.
    bool operator==(const COrlexScheme& other) const;
    bool operator!=(const COrlexScheme& other) const { return !(*this == other); }

private:
    COrlexDialogData m_DialogData;
};

// Loads the setup described by Korvane scheme texts into data, quietly and
// from a full reset: the route is canonicalised first. parentBaseName, when
// not empty, stands for the molecule's file in the Link 0 placeholders.
void LoadKorvaneSchemeSetup(CDuvarDialogData& data, const QString& route, const QString& link0,
                            const QString& title, const QString& additionalInput,
                            const QString& parentBaseName = QString());

// Loads the job described by Orlex scheme texts into data, quietly and from a
// reset: the abbreviations of the keywords are expanded first.
void LoadOrlexSchemeSetup(COrlexDialogData& data, const QString& keywords, const QString& title);

#endif
