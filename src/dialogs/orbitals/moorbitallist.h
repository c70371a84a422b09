#ifndef VELORIX_DIALOGS_ORBITALS_MOORBITALLIST_H
#define VELORIX_DIALOGS_ORBITALS_MOORBITALLIST_H

#include <QList>
#include <QString>
#include <QStringList>

// The texts that name orbitals in the orbital editor, such as "3-1,5b":
// pieces split at blanks and commas, each one orbital (a number with an
// optional set letter, a/A alpha or none, b/B beta) or a range of two.
struct COrbitalSets
{
    int alphaCount = 0;
    int betaCount = 0; // 0: no beta set
    // Beta orbitals may be named (unrestricted data with a beta set).
    bool betaNamed = false;
};

// The pieces of a list text, empty ones dropped.
QStringList OrbitalListPieces(const QString& text);
// Whether every piece names orbitals that exist; the two ends of a range
// must lie in the same set, since a range cannot span both.
bool IsValidOrbitalList(const QString& text, const COrbitalSets& sets);
// The orbital numbers of each set, ascending without repeats; with
// moNumbers beta orbitals are numbered after the beta set's count. False,
// with both lists empty, for a text that names no existing orbitals.
bool ParseOrbitalList(const QString& text, const COrbitalSets& sets, bool moNumbers, QList<int>& alpha,
                      QList<int>& beta);
// The file indices as orbital numbers with the set letter: indices 0, 1, 2
// and 4 with 'a' give "1a-3a,5a"; no indices give an empty text.
QString OrbitalSetText(const QList<int>& indices, QChar letter);
// The non-empty texts joined by ",".
QString JoinOrbitalTexts(const QString& first, const QString& second);

#endif
