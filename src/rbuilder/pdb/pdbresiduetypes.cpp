/*
 * Turns a residue name into a type number and answers questions about that number from one table,
 * whose row for a type is at index type - 1. Names are trimmed and compared in lower case with the
 * amino acids, then tested for water, then compared with the nucleotides; 0 means no match. The
 * range tests, atom counts and pKa lookups work on the number alone and give zeros, false or
 * HUGE_VAL for a type out of range. NextFreeChainID stands apart from the table and changes only
 * the list its caller passes in.
 */
#include "rbuilder/pdb/pdbresiduetypes.h"

#include <QByteArray>
#include <cmath>
#include <cstring>

namespace {

// In each row heavyAtoms equals the sum of the five element counts, for example 4 carbons + 3
// nitrogens = 7 for "arg". Keep them in step, because ResidueHeavyAtomCount reads the one and
// ResidueElementCounts the others.
struct ResidueTypeRow
{
    const char* names[4]; // lower case; unused slots null
    int heavyAtoms;       // side chain or base
    int carbon, nitrogen, oxygen, sulfur, phosphorus;
    double pKaAmino, pKaCarboxyl, pKaSideChain;
};

// Marks a pKa that does not exist. It is the same HUGE_VAL that AminoAcidPKa returns for an
// unknown type or group, so callers need only one test.
constexpr double None = HUGE_VAL;

// Types 1 to 31; row 21 (water) is matched by its own test.
const ResidueTypeRow ResidueTypes[31] = {
    { { "ala" }, 1, 1, 0, 0, 0, 0, 9.9, 2.4, None },
    { { "arg" }, 7, 4, 3, 0, 0, 0, 9.0, 1.8, 12.5 },
    { { "asn" }, 4, 2, 1, 1, 0, 0, 8.7, 2.1, None },
    { { "asp", "ash" }, 4, 2, 0, 2, 0, 0, 9.9, 2.0, 3.9 },
    { { "cys", "cym", "cyx" }, 2, 1, 0, 0, 1, 0, 10.7, 1.9, 8.4 },
    { { "gln" }, 5, 3, 1, 1, 0, 0, 9.1, 2.2, None },
    { { "glu", "glh" }, 5, 3, 0, 2, 0, 0, 9.5, 2.1, 4.1 },
    { { "gly" }, 0, 0, 0, 0, 0, 0, 9.8, 2.4, None },
    { { "his", "hie", "hip", "hid" }, 6, 4, 2, 0, 0, 0, 9.3, 1.8, 6.0 },
    { { "ile" }, 4, 4, 0, 0, 0, 0, 9.8, 2.3, None },
    { { "leu" }, 4, 4, 0, 0, 0, 0, 9.7, 2.3, None },
    { { "lys", "lyn" }, 5, 4, 1, 0, 0, 0, 9.1, 2.2, 10.5 },
    { { "met" }, 4, 3, 0, 0, 1, 0, 9.8, 2.3, None },
    { { "phe" }, 7, 7, 0, 0, 0, 0, 9.3, 2.2, None },
    { { "pro" }, 3, 3, 0, 0, 0, 0, 10.6, 2.0, None },
    { { "ser" }, 2, 1, 0, 1, 0, 0, 9.2, 2.2, None },
    { { "thr" }, 3, 2, 0, 1, 0, 0, 9.1, 2.1, None },
    { { "trp" }, 10, 9, 1, 0, 0, 0, 9.4, 2.5, None },
    { { "tyr" }, 8, 7, 0, 1, 0, 0, 9.2, 2.2, 10.5 },
    { { "val" }, 3, 3, 0, 0, 0, 0, 9.7, 2.3, None },
    { { nullptr }, 0, 0, 0, 0, 0, 0, None, None, None }, // water
    { { "a" }, 10, 5, 5, 0, 0, 0, None, None, None },
    { { "c" }, 8, 4, 3, 1, 0, 0, None, None, None },
    { { "g" }, 11, 5, 5, 1, 0, 0, None, None, None },
    { { "t" }, 9, 5, 2, 2, 0, 0, None, None, None },
    { { "u" }, 8, 4, 2, 2, 0, 0, None, None, None },
    { { "da" }, 10, 5, 5, 0, 0, 0, None, None, None },
    { { "dc" }, 8, 4, 3, 1, 0, 0, None, None, None },
    { { "dg" }, 11, 5, 5, 1, 0, 0, None, None, None },
    { { "dt" }, 9, 5, 2, 2, 0, 0, None, None, None },
    { { "du" }, 8, 4, 2, 2, 0, 0, None, None, None },
};

constexpr int WaterType = 21;

// Type 0 and other values out of range give null, which the callers test. Water has a row too,
// filled with zero counts and without pKa values.
const ResidueTypeRow* RowOf(int type)
{
    return type >= 1 && type <= 31 ? &ResidueTypes[type - 1] : nullptr;
}

// Compares whole names, so "al" does not match "ala". Both limits must lie within 1 to 31, as they
// index the table without a check; the null test skips the unused name slots.
int MatchNames(const QByteArray& lower, int firstType, int lastType)
{
    for (int type = firstType; type <= lastType; ++type) {
        for (const char* name : ResidueTypes[type - 1].names) {
            if (name && lower == name)
                return type;
        }
    }
    return 0;
}

} // namespace

bool IsWaterResidueName(const char* name)
{
    if (!name)
        return false;
    // The water names are searched for anywhere in the name and in either case, so "hoh1" counts
    // as water as well. The amino-acid and nucleotide names, in contrast, must match completely.
    const QByteArray upper = QByteArray(name).toUpper();
    for (const char* water : { "HOH", "WAT", "H2O" }) {
        if (std::strstr(name, water) || upper.contains(water))
            return true;
    }
    return false;
}

int ResidueTypeFromName(const QString& name)
{
    const QByteArray trimmed = name.trimmed().toLatin1();
    const QByteArray lower = trimmed.toLower();
    // For example " HIE" is trimmed and lowered to "hie" and gives 9, the type of "his"; "DA"
    // gives 27 and "A" gives 22.
    if (const int type = MatchNames(lower, 1, 20))
        return type;
    if (IsWaterResidueName(trimmed.constData()))
        return WaterType;
    return MatchNames(lower, 22, 31);
}

bool IsStandardResidueName(const QString& name)
{
    const int type = ResidueTypeFromName(name);
    return type >= 1 && type <= 31 && type != WaterType;
}

bool IsAminoAcidResidueType(int type)
{
    return type >= 1 && type <= 20;
}

bool IsNucleotideResidueType(int type)
{
    return type >= 22 && type <= 31;
}

bool IsDeoxyNucleotideResidueType(int type)
{
    return type >= 27 && type <= 31;
}

int ResidueHeavyAtomCount(int type, bool withBackbone)
{
    const ResidueTypeRow* row = RowOf(type);
    if (!row)
        return 0;
    int count = row->heavyAtoms;
    // The deoxy types 27 to 31 are also nucleotide types, so they must be tested first to get 11
    // instead of 12. Type 22 gives 10 + 12 = 22 atoms and type 27 gives 10 + 11 = 21.
    if (withBackbone) {
        if (IsAminoAcidResidueType(type))
            count += 4;
        else if (IsDeoxyNucleotideResidueType(type))
            count += 11;
        else if (IsNucleotideResidueType(type))
            count += 12;
    }
    return count;
}

void ResidueElementCounts(int type, bool withBackbone, int& carbon, int& nitrogen, int& oxygen, int& sulfur,
                          int& phosphorus)
{
    // The outputs are cleared before the lookup, so an unknown type returns five zeros and not the
    // caller's old values.
    carbon = nitrogen = oxygen = sulfur = phosphorus = 0;
    const ResidueTypeRow* row = RowOf(type);
    if (!row)
        return;
    carbon = row->carbon;
    nitrogen = row->nitrogen;
    oxygen = row->oxygen;
    sulfur = row->sulfur;
    phosphorus = row->phosphorus;
    if (!withBackbone)
        return;
    // These additions must sum to the backbone sizes in ResidueHeavyAtomCount: 2 + 1 + 1 = 4 for
    // an amino acid, and 5 + 1 + 5 = 11 or 5 + 1 + 6 = 12 for a nucleotide.
    if (IsAminoAcidResidueType(type)) {
        carbon += 2;
        nitrogen += 1;
        oxygen += 1;
    } else if (IsNucleotideResidueType(type)) {
        carbon += 5;
        phosphorus += 1;
        oxygen += IsDeoxyNucleotideResidueType(type) ? 5 : 6;
    }
}

double AminoAcidPKa(int type, int group)
{
    const ResidueTypeRow* row = RowOf(type);
    if (!row)
        return HUGE_VAL;
    switch (group) {
    case 1:
        return row->pKaAmino;
    case 2:
        return row->pKaCarboxyl;
    case 3:
        return row->pKaSideChain;
    default:
        return HUGE_VAL;
    }
}

char NextFreeChainID(std::vector<char>& used, bool* ok)
{
    if (ok)
        *ok = true;
    auto isUsed = [&](char c) {
        for (char u : used) {
            if (u == c)
                return true;
        }
        return false;
    };
    // A letter is skipped when either of its cases is in use: with 'a' and 'B' in the list the
    // result is 'C'. Only upper-case letters and digits are handed out, and each is entered in the
    // list at once, so repeated calls give different IDs.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (!isUsed(letter) && !isUsed(char(letter - 'A' + 'a'))) {
            used.push_back(letter);
            return letter;
        }
    }
    for (char digit = '0'; digit <= '9'; ++digit) {
        if (!isUsed(digit)) {
            used.push_back(digit);
            return digit;
        }
    }
    // On failure the list is unchanged. Since ok may be null, the returned 0 is then the caller's
    // only sign of it.
    if (ok)
        *ok = false;
    return 0;
}
