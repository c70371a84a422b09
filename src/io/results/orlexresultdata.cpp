/*
 * Takes charge and multiplicity from the keyword line, then decides whether the orbital lists fit
 * them. The base class counts the electrons the lists lack, using the charge just read, so the
 * keywords must be parsed first. A fitting shortfall is booked as frozen core; otherwise both
 * lists are dropped, while charge and multiplicity stay.
 */
#include "io/results/orlexresultdata.h"

#include "dialogs/orbitals/molist.h"

#include <QStringList>

#include <climits>

COrlexResultData::COrlexResultData()
{
    // AsOrlexResultData casts on this code alone, with no runtime type check.
    resultType = 2;
}

void COrlexResultData::CheckChargeAndMultiplicity()
{
    if (!atomList)
        return;
    charge = 0;
    multiplicity = 1;
    static const char* const multiplicities[] = { "singlet", "doublet", "triplet", "quartet", "quintet",
                                                  "sextet",  "septet",  "octet",   "nonet",   "dectet" };
    static const char* const openShellPrefixes[] = { "c.i.",  "sc.i.",     "sdc.i.",  "sdtc.i.",
                                                     "open(", "biradical", "excited", "scfci" };
    bool openShellJob = false;
    const QStringList words = route.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& word : words) {
        const QString lower = word.toLower();
        if (lower.startsWith(QLatin1String("charge="))) {
            bool ok = false;
            const int value = lower.mid(7).toInt(&ok);
            // Text that is no int, as in "charge=x", gives 0; if the key is repeated, the last one
            // wins.
            charge = ok ? value : 0;
        }
        for (int m = 0; m < 10; ++m) {
            if (lower == QLatin1String(multiplicities[m]))
                multiplicity = m + 1;
        }
        for (const char* prefix : openShellPrefixes) {
            if (lower.startsWith(QLatin1String(prefix)))
                openShellJob = true;
        }
    }
    if (!alphaMOs)
        return;
    int listMultiplicity = 0;
    const qint64 missing = MissingOrbitalElectrons(&listMultiplicity);
    // If the atoms need 10 electrons and the lists hold 8, 2 become frozen core. A negative count
    // means the lists hold too many; the INT_MAX bound keeps the cast below exact.
    if (missing >= 0 && missing <= INT_MAX && (openShellJob || listMultiplicity == multiplicity)) {
        SetFrozenCore(int(missing));
        return;
    }
    DropOrbitals(openShellJob ? QStringLiteral("Unresolvable inconsistency between charge and orbital "
                                               "occupancies.\nOrbital data will be ignored")
                              : QStringLiteral("Unresolvable inconsistency between charge and multiplicity and "
                                               "orbital occupancies.\nOrbital data will be ignored"));
}

void COrlexResultData::SetRxnGridPoint(int ix, int iy, double x, double y)
{
    gridIndexX = ix;
    gridIndexY = iy;
    gridValueX = x;
    gridValueY = y;
    hasRxnGrid = true;
}
