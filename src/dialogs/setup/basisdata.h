#ifndef VELORIX_DIALOGS_SETUP_BASISDATA_H
#define VELORIX_DIALOGS_SETUP_BASISDATA_H

#include <QObject>
#include <QString>

// The basis set of one method layer of an engine job: a standard base set
// with its augmentation, diffuse and polarisation choices, or a free (custom)
// basis text, plus an optional density-fitting set. Each layer of a job
// description owns one by value; the route builder writes its keyword text
// and the route parser reads words back into it.
class CBasisData : public QObject
{
    Q_OBJECT

public:
    enum { UnsetBase = -1, CustomBase = 15 };

    explicit CBasisData(QObject* parent = nullptr, const QString& name = QString());
    CBasisData(const CBasisData& other);
    CBasisData& operator=(const CBasisData& other);

    void Reset();
    void SetNoBasis();
    void SetDefaultBasis();
    void CopyFrom(const CBasisData& other);
    bool IsEqual(const CBasisData& other) const;
    // A base is chosen (a custom one only with a text).
    bool IsSet() const;
    // No base is chosen, or the custom base without a real text.
    bool IsUnset() const;
    void SetCustomBasis(const QString& text);
    // Values outside 0..9 are ignored.
    void SetFittingSet(int value);

    QString KeywordText() const;
    QString FittingSetText() const;
    // True, taking the entry's own spelling as custom base, when word is in
    // the program-wide custom basis list (letter case ignored).
    bool MatchCustomBasis(const QString& word);
    // Reads one split route word; true when it named a base or fitting set.
    // The choices are made consistent (and an unset base becomes the custom
    // "{No Basis}") even when the result is false.
    bool ParseKeyword(const QString& word);

    // The eight values in the settings group the caller has opened; values
    // equal to the defaults are deleted rather than written. Saving is false
    // when a value could not be written.
    void LoadRegData();
    bool SaveRegData() const;

    // The reference for the settings store: 3-21G, everything else off.
    static const CBasisData& Defaults();

    int m_augment = 0;
    int m_baseSet = UnsetBase;
    int m_star = 0;
    int m_diffuse = 0;
    int m_heavyPolarization = 0;
    int m_lightPolarization = 0;
    QString m_customBasis;
    int m_fittingSet = 0;
};

#endif
