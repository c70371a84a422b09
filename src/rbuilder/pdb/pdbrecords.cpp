/*
 * Compares the secondary-structure records by value and converts helix classes and sheet senses
 * between their codes and names. Each comparison operator builds a tuple of references for both
 * records and lets the tuples compare themselves. The name conversions are independent of the
 * records and report unknown input with a reserved value or an empty text.
 */
#include "rbuilder/pdb/pdbrecords.h"

#include <tuple>

namespace {

// Field tuples in declaration order; equality compares them field by field,
// texts exactly.
auto Fields(const CPDBChain& r)
{
    // The tuple refers to the record's fields without copying them, so it must not outlive the
    // record. A field left out here would be ignored by equality.
    return std::tie(r.chainID, r.firstResName, r.firstSeqNum, r.firstICode, r.lastResName,
                    r.lastSeqNum, r.lastICode, r.comment, r.residueCount);
}

auto Fields(const CPDBHelix& r)
{
    return std::tie(r.valid, r.serNum, r.helixID, r.initResName, r.initChainID, r.initSeqNum,
                    r.initICode, r.endResName, r.endChainID, r.endSeqNum, r.endICode,
                    r.helixClass, r.comment, r.length);
}

auto Fields(const CPDBSheetStrand& r)
{
    // The registration fields count even when hasRegistration is false on both sides, as do valid
    // and the stored length.
    return std::tie(r.valid, r.strand, r.sheetID, r.numStrands, r.hasRegistration,
                    r.initResName, r.initChainID, r.initSeqNum, r.initICode,
                    r.endResName, r.endChainID, r.endSeqNum, r.endICode, r.sense,
                    r.curAtom, r.curResName, r.curChainID, r.curResSeq, r.curICode,
                    r.prevAtom, r.prevResName, r.prevChainID, r.prevResSeq, r.prevICode,
                    r.length);
}

auto Fields(const CPDBTurn& r)
{
    return std::tie(r.valid, r.seq, r.turnID, r.initResName, r.initChainID, r.initSeqNum,
                    r.initICode, r.endResName, r.endChainID, r.endSeqNum, r.endICode,
                    r.comment, r.length);
}

// The place in this table sets the code, index plus 1, so the order must not change. "RH310" at
// index 4 is class 5.
const char* const HelixClassNames[] = {
    "RHAlpha", "RHOmega", "RHPi", "RHGamma", "RH310",
    "LHAlpha", "LHOmega", "LHGamma", "Ribbon27", "Polyproline",
};
constexpr int HelixClassCount = int(sizeof HelixClassNames / sizeof HelixClassNames[0]);

} // namespace

bool CPDBChain::operator==(const CPDBChain& other) const { return Fields(*this) == Fields(other); }
bool CPDBHelix::operator==(const CPDBHelix& other) const { return Fields(*this) == Fields(other); }
bool CPDBSheetStrand::operator==(const CPDBSheetStrand& other) const
{
    return Fields(*this) == Fields(other);
}
bool CPDBTurn::operator==(const CPDBTurn& other) const { return Fields(*this) == Fields(other); }

QString HelixClassName(int helixClass)
{
    // The check keeps the index within the table: class 1 reads entry 0 and class 10 entry 9,
    // while 0 and 11 give the empty text.
    if (helixClass < 1 || helixClass > HelixClassCount)
        return QString();
    return QString::fromLatin1(HelixClassNames[helixClass - 1]);
}

int HelixClassFromName(const QString& name)
{
    // Both sides are put in lower case, so "rhpi" matches "RHPi" at index 2 and returns 3.
    const QString lower = name.toLower();
    for (int i = 0; i < HelixClassCount; ++i)
        if (lower == QString::fromLatin1(HelixClassNames[i]).toLower())
            return i + 1;
    return 0;
}

QString SheetSenseName(int sense)
{
    switch (sense) {
    case 0: return QStringLiteral("First");
    case 1: return QStringLiteral("Parallel");
    case -1: return QStringLiteral("AntiParallel");
    default: return QString();
    }
}

int SheetSenseFromName(const QString& name)
{
    const QString lower = name.toLower();
    if (lower == QLatin1String("first"))
        return 0;
    if (lower == QLatin1String("parallel"))
        return 1;
    if (lower == QLatin1String("antiparallel"))
        return -1;
    // Failure needs a value of its own, since 0 and -1 are real senses.
    return -2;
}
