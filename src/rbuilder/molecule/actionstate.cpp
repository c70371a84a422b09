/*
 * Looks up builder action states by number or by mode in one constant table, and hands out the
 * shared signal object for default-mode changes. The table is indexed directly by state number, so
 * row n has to carry state n; a row inserted in the middle means renumbering those after it and
 * raising ActionStateCount. Both lookups answer an unknown number with row 0 or state 0 instead of
 * failing. The signal object is made on demand and belongs to the application object.
 */
#include "rbuilder/molecule/actionstate.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
// Modes 25 to 32 own two states each that do not lie next to each other:
// the first atom (37 to 44) and the second atom (45 to 52).
const CActionState ActionStateTable[ActionStateCount] = {
    { 0, 0, "", "" },
    { 1, 1, "", "" },
    { 2, 2, "Build", "Select Placement" },
    { 3, 3, "Modify Bond", "Select Atom 1" },
    { 3, 4, "Modify Bond", "Select Atom 2" },
    { 3, 5, "Modify Bond", "Adjusting..." },
    { 4, 6, "Modify Angle", "Select Atom 1" },
    { 4, 7, "Modify Angle", "Select Atom 2" },
    { 4, 8, "Modify Angle", "Select Atom 3" },
    { 4, 9, "Modify Angle", "Adjusting..." },
    { 5, 10, "Modify Dihedral", "Select Atom 1" },
    { 5, 11, "Modify Dihedral", "Select Atom 2" },
    { 5, 12, "Modify Dihedral", "Select Atom 3" },
    { 5, 13, "Modify Dihedral", "Select Atom 4" },
    { 5, 14, "Modify Dihedral", "Adjusting..." },
    { 6, 15, "Inquire", "Select Atom 1" },
    { 6, 16, "Inquire", "Select Atom 2" },
    { 6, 17, "Inquire", "Select Atom 3" },
    { 6, 18, "Inquire", "Select Atom 4" },
    { 7, 19, "Add Valence", "Select Atom" },
    { 8, 20, "Delete Atom", "Select Atom" },
    { 9, 21, "Connection Editor", "Select Atom" },
    { 10, 22, "Redundant Coordinate Editor", "Select Atom" },
    { 11, 23, "Invert About Atom", "Select Atom" },
    { 12, 24, "Set Layer", "Selecting..." },
    { 13, 25, "Read Only", "Read Only" },
    { 14, 26, "Hot Atom", "Select Atom" },
    { 15, 27, "Atom Selection", "Click Atoms" },
    { 16, 28, "Atom Selection", "Rubberband" },
    { 17, 29, "Select TV/O On Atom", "Select Atom" },
    { 18, 30, "TV/a On Atom", "Select Atom" },
    { 19, 31, "TV/b On Atom", "Select Atom" },
    { 20, 32, "TV/c On Atom", "Select Atom" },
    { 21, 33, "TV/ab On Atom", "Select Atom" },
    { 22, 34, "TV/ac On Atom", "Select Atom" },
    { 23, 35, "TV/bc On Atom", "Select Atom" },
    { 24, 36, "TV/abc On Atom", "Select Atom" },
    { 25, 37, "TV/O Between Atoms", "Select Atom 1" },
    { 26, 38, "TV/a Between Atoms", "Select Atom 1" },
    { 27, 39, "TV/b Between Atoms", "Select Atom 1" },
    { 28, 40, "TV/c Between Atoms", "Select Atom 1" },
    { 29, 41, "TV/ab Between Atoms", "Select Atom 1" },
    { 30, 42, "TV/ac Between Atoms", "Select Atom 1" },
    { 31, 43, "TV/bc Between Atoms", "Select Atom 1" },
    { 32, 44, "TV/abc Between Atoms", "Select Atom 1" },
    { 25, 45, "TV/O Between Atoms", "Select Atom 2" },
    { 26, 46, "TV/a Between Atoms", "Select Atom 2" },
    { 27, 47, "TV/b Between Atoms", "Select Atom 2" },
    { 28, 48, "TV/c Between Atoms", "Select Atom 2" },
    { 29, 49, "TV/ab Between Atoms", "Select Atom 2" },
    { 30, 50, "TV/ac Between Atoms", "Select Atom 2" },
    { 31, 51, "TV/bc Between Atoms", "Select Atom 2" },
    { 32, 52, "TV/abc Between Atoms", "Select Atom 2" },
    { 33, 53, "TV/O General", "Select Point" },
    { 34, 54, "TV/a General", "Select Point" },
    { 35, 55, "TV/b General", "Select Point" },
    { 36, 56, "TV/c General", "Select Point" },
    { 37, 57, "TV/ab General", "Select Point" },
    { 38, 58, "TV/ac General", "Select Point" },
    { 39, 59, "TV/bc General", "Select Point" },
    { 40, 60, "TV/abc General", "Select Point" },
};
} // namespace

const CActionState& ActionStateAt(int state)
{
    // The bounds are tested first, so the table is read only with an index from 0 to 60. The last
    // test catches a row whose state differs from its position; that state then reads as row 0,
    // with its empty texts, rather than as another action.
    if (state < 0 || state >= ActionStateCount || ActionStateTable[state].state != state)
        return ActionStateTable[0];
    return ActionStateTable[state];
}

int FirstStateOfMode(int mode)
{
    for (const CActionState& row : ActionStateTable) {
        // Rows run in rising state order, so the first match is the lowest state of the mode: mode
        // 25 owns 37 and 45 and yields 37.
        if (row.mode == mode)
            return row.state;
    }
    // Mode 0 also yields 0 through its own row, so the result alone does not tell it from an
    // unknown mode.
    return 0;
}

CDefaultActionSignal::CDefaultActionSignal()
    : QObject(QCoreApplication::instance())
{
    setObjectName(QStringLiteral("default_action_signal"));
}

CDefaultActionSignal* CDefaultActionSignal::Instance(bool make)
{
    // QPointer turns null when the application object deletes its child, so a later call does not
    // return a dangling pointer; with make set it builds a new object.
    static QPointer<CDefaultActionSignal> instance;
    if (!instance && make)
        instance = new CDefaultActionSignal();
    return instance.data();
}
