/*
 * Builds a vibration set with all its per-atom and per-mode arrays sized at once, and turns its
 * selection into text. Readers can therefore write by index straight away, provided they first
 * check numModesAllocated, which is 0 after a failed allocation.
 */
#include "io/results/vibdata.h"

#include "utils/text/textlist.h"

#include <QtDebug>

#include <new>

CVibData::CVibData(int atomCount, const QString& setName, const QString& setDescription, int source)
    : numAtoms(atomCount > 0 ? atomCount : 0), name(setName), description(setDescription),
      sourceCode(std::int8_t(source))
{
    // Every array is zeroed: a reader that fills only some atoms leaves zeros,
    // never stale memory, in the rest.
    try {
        const std::size_t n = std::size_t(numAtoms);
        // One zeroed mode is copied 3N times. Memory grows with the square of the atom count: 3
        // atoms need 9 modes of 9 displacements, 81 doubles in all.
        CVibMode blank;
        blank.displacements.assign(3 * n, 0.0);
        modes.assign(3 * n, blank);
        for (auto& derivatives : dipoleDerivatives)
            derivatives.assign(n, 0.0);
        atomicNumbers.assign(n, 0);
        referenceCoordinates.assign(n, {0.0, 0.0, 0.0});
        masses.assign(n, 0.0);
        numModesAllocated = 3 * numAtoms;
    } catch (const std::bad_alloc&) {
        // The failure may come after some arrays were filled, so all are emptied and the counts
        // match them again.
        modes.clear();
        for (auto& derivatives : dipoleDerivatives)
            derivatives.clear();
        atomicNumbers.clear();
        referenceCoordinates.clear();
        masses.clear();
        numAtoms = 0;
        numModesAllocated = 0;
        qWarning("ASSERT failed: vib != 0 (CVibData::CVibData)");
    }
}

QString CVibData::SelectionText(bool withModes, bool withAtoms, bool atomsPrefix) const
{
    if (!hasSelection)
        return QString();
    QString text;
    if (withModes && !modeSelection.empty())
        text = QStringLiteral("modes=") + IntVectorToString(modeSelection, QStringLiteral(","), true);
    if (withAtoms && !atomSelection.empty()) {
        // The separator is written only after a mode part, so an atom list on its own starts
        // without it.
        if (!text.isEmpty())
            text += QStringLiteral(" ; ");
        if (atomsPrefix)
            text += QStringLiteral("atoms=");
        text += IntVectorToString(atomSelection, QStringLiteral(","), true);
    }
    return text;
}
