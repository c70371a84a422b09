// Harmonic-frequency sections of the engine's output (the log and the
// frequency utility): blocks of modes side by side, the incident light
// frequencies of Raman optical activity, and the sharing of the
// frequency-independent values among the sets of one isotopologue.
#include "io/engine/connectionduvar.h"

#include "io/results/duvarresultdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "utils/core/trace.h"
#include "utils/text/stringutil.h"
#include "utils/text/textlist.h"

#include <QStringList>
#include <QtDebug>

#include <array>
#include <climits>
#include <cstring>

namespace {

constexpr const char* IncidentLightMarker = "Incident light (cm**-1):";
// The most values taken from one line. It also bounds the block size, and so the row buffer of the
// displacement table.
constexpr int MaxBlockValues = 20;

// The set for isotopologue k and frequency-set number f, or null.
CVibData* TargetSet(CResultData* record, int k, int f)
{
    if (f < 0)
        return nullptr;
    // Isotopologue 0 has a list of its own, indexed directly by the set number.
    if (k == 0)
        return record->VibData(f);
    // In the isotopologue list each one takes n + 1 places in a row, the base set first. With n =
    // 3, set 1 of isotopologue 2 is at 1 + 4 * 1 = 5.
    const int n = record->IncidentSetsPerIsotopologue();
    return record->IsotopologueVibData(f + (n + 1) * (k - 1));
}

// The k-th base set of the isotopologue list (k from 1), or null.
CVibData* IsotopologueBaseSet(CResultData* record, int k)
{
    // Only entries that are both isotopologue and base sets are counted, so the incident-light
    // sets between them do not disturb the number k.
    int found = 0;
    for (const auto& set : record->isotopologueVibDataSets) {
        if (set && set->isIsotopologue && set->isBase && ++found == k)
            return set.get();
    }
    return nullptr;
}

// Ties the text of an output line to the mode value it fills. The label may stand anywhere before
// the "--" of the line.
struct LabelRule
{
    const char* label;
    int flag;       // data-kind bit, 0 for none
    int quantity;   // which value of the mode
};

// Each name needs its case in ValueOf; one added without it would fall to the default and
// overwrite the rotational strength.
enum Quantity { Frequency, ForceConstant, IRIntensity, RamanActivity, DepolarP, DepolarU, Raman1, ROA1, Raman2, ROA2,
                Raman3, ROA3, DipoleStrength, RotationalStrength };

// Searched from the top, and the first label contained in the line wins, so a label that is part
// of another must come after it. Several quantities have a long and a short spelling that lead to
// the same value and flag.
const LabelRule LabelRules[] = {
    { "Frequencies", 0, Frequency },
    { "Frc consts", 0, ForceConstant },
    { "IR Inten", CVibData::IRIntensities, IRIntensity },
    { "Raman Activ", CVibData::RamanActivities, RamanActivity },
    { "RamAct", CVibData::RamanActivities, RamanActivity },
    { "Depolar (P)", CVibData::DepolarizationP, DepolarP },
    { "Dep-P", CVibData::DepolarizationP, DepolarP },
    { "Depolar (U)", CVibData::DepolarizationU, DepolarU },
    { "Dep-U", CVibData::DepolarizationU, DepolarU },
    { "Raman1", CVibData::RamanIntensities, Raman1 },
    { "ROA1", CVibData::ROAIntensities, ROA1 },
    { "Raman2", CVibData::RamanIntensities, Raman2 },
    { "ROA2", CVibData::ROAIntensities, ROA2 },
    { "Raman3", CVibData::RamanIntensities, Raman3 },
    { "ROA3", CVibData::ROAIntensities, ROA3 },
    { "Dip. str.", CVibData::DipoleStrengths, DipoleStrength },
    { "Rot. str.", CVibData::VCDStrengths, RotationalStrength },
};

// Returns a reference so that the reader can store any quantity with one assignment.
double& ValueOf(CVibMode& mode, int quantity)
{
    switch (quantity) {
    case Frequency: return mode.frequency;
    case ForceConstant: return mode.forceConstant;
    case IRIntensity: return mode.irIntensity;
    case RamanActivity: return mode.ramanActivity;
    case DepolarP: return mode.depolarizationP;
    case DepolarU: return mode.depolarizationU;
    case Raman1: return mode.raman[0];
    case ROA1: return mode.roa[0];
    case Raman2: return mode.raman[1];
    case ROA2: return mode.roa[1];
    case Raman3: return mode.raman[2];
    case ROA3: return mode.roa[2];
    case DipoleStrength: return mode.dipoleStrength;
    default: return mode.rotationalStrength;
    }
}

// Only the freeze group of value -1 counts; membership in a group with another value does not make
// the atom frozen here.
bool IsFrozen(const CAtomList* list, const CAtom* atom)
{
    const CAtomGroupList& groups = list->GetGroups();
    const int index = groups.FindGroupOfAtom(QStringLiteral("Freeze"), list, atom);
    return index >= 0 && groups[std::size_t(index)].m_Value == -1;
}

} // namespace

bool StringToBoundedIntVector(const QString& text, std::vector<int>& values, std::size_t limit)
{
    values.clear();
    QString spaced = text;
    spaced.replace(QLatin1Char(','), QLatin1Char(' '));
    const QStringList fields = spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Count the expansion before making it: "1-2000000000" is two numbers of
    // text but would be two billion entries.
    qint64 total = 0;
    for (const QString& field : fields) {
        // The search starts at the second character so that a leading minus is a sign: "-3-5" is
        // the range from -3 to 5, nine entries.
        const int dash = field.indexOf(QLatin1Char('-'), 1);
        bool ok = true;
        qint64 count = 1;
        if (dash > 0) {
            bool okA = false;
            bool okB = false;
            const qint64 a = field.left(dash).toLongLong(&okA);
            const qint64 b = field.mid(dash + 1).toLongLong(&okB);
            // Ends beyond int are no mode or atom number, and their distance
            // could overflow.
            ok = okA && okB && a >= INT_MIN && a <= INT_MAX && b >= INT_MIN && b <= INT_MAX;
            // Both ends are included and either may be the larger: "4-7" and "7-4" each count 4.
            if (ok)
                count = (a > b ? a - b : b - a) + 1;
        } else {
            field.toLongLong(&ok);
        }
        if (!ok)
            return false;
        total += count;
        // Tested after every field. One range adds at most 2^32, so the sum stops long before it
        // could overflow.
        if (total > qint64(limit))
            return false;
    }
    return StringToIntVector(spaced, values, QStringList{ QStringLiteral(" ") });
}

bool CConnectionDuvar::VibrationSetsFit(qint64 count, qint64 atomCount) const
{
    // A full section prints every atom for every third mode: about 20 N^2
    // bytes. A quarter byte per value pair leaves real files well clear.
    if (count <= 0 || atomCount <= 0)
        return true;
    // For 100 atoms this is 2500 bytes a set, so a file of 1,000,000 bytes allows 400 sets.
    const qint64 perSet = atomCount * atomCount / 4;
    // A single atom gives 0 by integer division and would divide by zero; it always fits. With no
    // open file the size counts as 0 and the answer is no.
    return perSet == 0 || count <= (File() ? File()->size() : 0) / perSet;
}

// Finds or makes the base set, then reads line by line: a frequency line opens a block of modes,
// label lines fill their values, and the displacement table closes the block. Last come the
// totals, masses and selection, which ShareVibrationSets copies to the incident-light sets.
// Problems come back as a warning. Without a current record nothing is read.
CError* CConnectionDuvar::Read_Duvar_Vibrations(const JFile::Position& start, const std::vector<double>& masses,
                                                int isotopologue, const std::vector<int>& selectedModes,
                                                const std::vector<int>& selectedAtoms, double threshold)
{
    CDuvarResultData* record = DuvarResultData();
    CAtomList* list = record && record->atomList ? record->atomList.get() : nullptr;
    CError* warning = nullptr;
    const auto fail = [&](const char* text, bool withLine) {
        warning = GenWarningMessage(QLatin1String(text), withLine);
    };
    const int atomCount = list ? list->Count() : 0;
    if (!record)
        return nullptr;

    CVibData* firstSet = nullptr;
    if (atomCount == 0) {
        fail("No atoms in vibration data file", true);
    } else if (!VibrationSetsFit(1, atomCount)) {
        fail("Error reading vibration data", true);
    } else if (isotopologue == 0) {
        // A set made for another geometry's atoms would be written past its end.
        if (!record->VibData(0) || record->VibData(0)->numAtoms != atomCount)
            record->ResetVibData(atomCount, 1);
        firstSet = record->VibData(0);
    } else {
        firstSet = IsotopologueBaseSet(record, isotopologue);
        // An existing set of another size is refused, not replaced, because the displacements are
        // indexed by this list's atoms.
        if (firstSet && firstSet->numAtoms != atomCount) {
            fail("Error reading vibration data", true);
            firstSet = nullptr;
        } else if (!firstSet) {
            const QString name = QStringLiteral("Isotopologue %1").arg(isotopologue);
            auto set = std::make_unique<CVibData>(atomCount, name, name + QStringLiteral(":  Static Limit"), 1);
            set->isIsotopologue = true;
            set->isBase = true;
            // The plain pointer is taken before the set is moved into the record, which owns it
            // from then on.
            firstSet = set.get();
            record->AddIsotopologueBaseSet(std::move(set));
        }
    }

    bool sectionEnded = false; // by "---": no closing steps at all
    int modesRead = 0;
    int imaginary = 0;
    double largestIR = 0.0;
    int blockSize = 0;
    if (!warning) {
        RestorePosition(start);
        const int realAtoms = list->AtomCount(true);
        // The most vibrations there can be, those of a linear molecule: 4 for three atoms. A bent
        // one has a mode less, so its section ends at one of the closing lines tested below. For a
        // single atom the number is negative and no line is read.
        const int wanted = 3 * atomCount - 5;
        std::array<QByteArray, 3> recent; // the three most recent lines, newest last
        // Where the last handled line ended. Read_Incident_Light starts from here because it has
        // to see the marker line again itself.
        JFile::Position afterPrevious = SavePosition();
        char line[LineBufferSize];
        bool atEnd = false;
        while (modesRead < wanted) {
            SkipBlankLines(&atEnd);
            if (!ReadLine(LineBufferSize, line, &atEnd)) {
                fail("Error reading vibration data", true);
                break;
            }
            // Blank lines were skipped before, so they take no place here. When a frequency line
            // is the newest, the oldest of the three is the line two above it, where the mode
            // numbers are looked for.
            recent[0] = recent[1];
            recent[1] = recent[2];
            recent[2] = QByteArray(line);
            // Must be tested before the shorter "---", which such a line contains too. This is the
            // normal end with all closing steps, while the short form leaves without them.
            if (std::strstr(line, "----------") || std::strstr(line, "Temperature"))
                break;
            if (std::strstr(line, "---")) {
                sectionEnded = true;
                break;
            }
            if (std::strstr(line, IncidentLightMarker)) {
                if (CError* error = Read_Incident_Light(afterPrevious, isotopologue, true)) {
                    warning = error;
                    break;
                }
                afterPrevious = SavePosition();
                continue;
            }
            double values[MaxBlockValues];
            int valueCount = 0;
            // The values follow the dashes. The line is cut there, so the searches for "Fr=" and
            // the label see only the text in front.
            if (char* dashes = std::strstr(line, "--")) {
                valueCount = ReadDoubles(dashes + 2, values, MaxBlockValues, 0, nullptr);
                *dashes = '\0';
            }
            int setNumber = 0;
            // The number behind "Fr=" chooses the incident-light set, and a line without it
            // belongs to set 0. "Raman1 Fr= 2-- 0.5" puts 0.5 into the first Raman value of set 2.
            if (char* fr = std::strstr(line, "Fr=")) {
                if (!ScanInt(fr + 3, &setNumber)) {
                    qCDebug(VelorixTrace, "Read_Duvar_Vibrations - Error reading vib_set");
                    setNumber = 0;
                }
                *fr = '\0';
            }
            CVibData* set = TargetSet(record, isotopologue, setNumber);
            if (!set) {
                fail("Logic error - vibData not set", true);
                break;
            }
            const LabelRule* rule = nullptr;
            for (const LabelRule& candidate : LabelRules) {
                if (std::strstr(line, candidate.label)) {
                    rule = &candidate;
                    break;
                }
            }
            if (rule) {
                // Values beyond the set's modes are refused, not written past it.
                if (modesRead + valueCount > set->numModesAllocated) {
                    fail("Error reading vibration data", true);
                    break;
                }
                // All label lines of a block write to the same modes, because modesRead stays put
                // until the displacement table has been read.
                for (int i = 0; i < valueCount; ++i) {
                    CVibMode& mode = set->modes[std::size_t(modesRead + i)];
                    ValueOf(mode, rule->quantity) = values[i];
                    // A negative frequency stands for an imaginary one. They are counted here and
                    // stored with their sign.
                    if (rule->quantity == Frequency && values[i] < 0.0)
                        ++imaginary;
                    if (rule->quantity == IRIntensity && values[i] > largestIR)
                        largestIR = values[i];
                }
                set->flags |= rule->flag;
                if (rule->quantity == Frequency) {
                    // The frequency line fixes how many modes stand side by side; the displacement
                    // table below relies on it.
                    blockSize = valueCount;
                    std::vector<int> numbers;
                    // The numbers are used only when there are exactly as many as frequencies,
                    // since the line two above need not be a line of mode numbers.
                    if (StringToBoundedIntVector(QString::fromLatin1(recent[0]).trimmed(), numbers,
                                                 std::size_t(MaxBlockValues))
                        && int(numbers.size()) == valueCount) {
                        for (int i = 0; i < valueCount; ++i)
                            set->modes[std::size_t(modesRead + i)].modeNumber = numbers[std::size_t(i)];
                    }
                }
            } else if (std::strstr(line, "Atom") && std::strstr(line, "AN")) {
                // Checked before any row is read, as every row writes to all modes of the block.
                if (modesRead + blockSize > set->numModesAllocated) {
                    fail("Error reading vibration data", true);
                    break;
                }
                qint64 stored = 0;
                int tag = 0;
                bool bad = false;
                for (int i = 0; i < atomCount && !bad; ++i) {
                    const CAtom* atom = list->AtomAt(i);
                    // Such an atom has neither a row in the table nor a number, so the tag does
                    // not advance.
                    if (atom->AtomicNumber() == 110)
                        continue;
                    ++tag;
                    // A frozen atom has no row either but does keep its number: with atom 2
                    // frozen, the rows expected are 1, 3, and so on. Its share is counted so that
                    // the total below still agrees.
                    if (IsFrozen(list, atom)) {
                        stored += 3 * blockSize; // zeros already
                        continue;
                    }
                    char row[LineBufferSize];
                    int first = 0;
                    // One place more than a full row needs. The read below asks for that extra
                    // value too, so a row that is too long gives the wrong count and is refused
                    // like one that is too short.
                    double xyz[3 * MaxBlockValues + 1];
                    if (!ReadLine(LineBufferSize, row, &atEnd) || ReadInts(row, &first, 1, 0) != 1 || first != tag
                        || ReadDoubles(row, xyz, 3 * blockSize + 1, 2, nullptr) != 3 * blockSize) {
                        bad = true;
                        break;
                    }
                    // A row holds x, y, z of the first mode, then of the second. For the second
                    // atom (i = 1), third mode (m = 2) and y (c = 1), xyz[7] goes to d[4].
                    for (int m = 0; m < blockSize; ++m) {
                        std::vector<double>& d = set->modes[std::size_t(modesRead + m)].displacements;
                        for (int c = 0; c < 3; ++c)
                            d[std::size_t(3 * i + c)] = xyz[3 * m + c];
                    }
                    stored += 3 * blockSize;
                }
                // Every atom must be accounted for, read or frozen. A difference means the table
                // and the atom list do not describe the same molecule.
                if (bad || stored != qint64(realAtoms) * blockSize * 3) {
                    fail("Error reading vibration data", true);
                    break;
                }
                // The only place where the block is closed; from the next line on, values go to
                // the modes after it.
                modesRead += blockSize;
            }
            afterPrevious = SavePosition();
        }
    }

    if (!warning && !sectionEnded && firstSet) {
        firstSet->numModes = modesRead;
        if (modesRead == 0) {
            char line[LineBufferSize];
            bool atEnd = false;
            ReadLine(LineBufferSize, line, &atEnd);
        }
        // Without any positive intensity the set keeps the maximum it had.
        if (largestIR > 0.0)
            firstSet->maxIRIntensity = largestIR;
        firstSet->numImaginary = imaginary;
        for (int i = 0; i < atomCount && i < int(firstSet->masses.size()); ++i) {
            // Given masses replace the atoms' own entirely; where the list is too short the rest
            // become 0.0 and do not fall back to the atoms.
            if (!masses.empty())
                firstSet->masses[std::size_t(i)] = i < int(masses.size()) ? masses[std::size_t(i)] : 0.0;
            else
                firstSet->masses[std::size_t(i)] = list->AtomAt(i)->massData.GetMass(0, false, true);
        }
        firstSet->modeSelection = selectedModes;
        firstSet->atomSelection = selectedAtoms;
        firstSet->selectionThreshold = threshold;
        firstSet->hasSelection = !selectedModes.empty() || !selectedAtoms.empty();
        // Has to come after all the assignments above, since it copies them to the other sets. It
        // may also drop sets from the record, so firstSet is not used after it.
        ShareVibrationSets(isotopologue);
    }
    if (sectionEnded)
        return nullptr;
    // Reached with or without a warning, but not when "---" ended the section.
    if (isotopologue == 0)
        record->vibState = 1;
    if (warning) {
        warning->SetSource(QStringLiteral("CConnectionDuvar::Read_Duvar_Vibrations()"));
        // Clears what was read so far, so a failed section leaves no half-filled modes behind.
        if (isotopologue == 0)
            record->ResetVibData(0, 1);
    }
    return warning;
}

// Gathers the numbers of consecutive marker lines, then has the record make a set for each. The
// start must be directly at the first marker line. The file is left after the last one, so the
// line that ended the loop is read again by the caller.
CError* CConnectionDuvar::Read_Incident_Light(const JFile::Position& start, int isotopologue, bool baseStored)
{
    std::vector<double> frequencies;
    RestorePosition(start);
    char line[LineBufferSize];
    bool atEnd = false;
    JFile::Position after = start;
    while (ReadLine(LineBufferSize, line, &atEnd)) {
        char* marker = std::strstr(line, IncidentLightMarker);
        if (IsBlank(line) || !marker)
            break;
        double values[MaxBlockValues];
        const int n = ReadDoubles(marker + std::strlen(IncidentLightMarker), values, MaxBlockValues, 0, nullptr);
        frequencies.insert(frequencies.end(), values, values + n);
        after = SavePosition();
    }
    RestorePosition(after);

    CResultData* record = m_CurrentRecord;
    const int atomCount = record && record->atomList ? record->atomList->Count() : 0;
    // One more than the number of frequencies, because the base set takes the same room as each
    // incident-light set. Without frequencies or atoms, or with too many sets for the file, the
    // warning below is returned.
    if (!frequencies.empty() && atomCount > 0 && VibrationSetsFit(qint64(frequencies.size()) + 1, atomCount)) {
        // Isotopologue 0 gets its sets in the record's main list, the others in the isotopologue
        // list. Read_Duvar_Vibrations passes baseStored as true, having made or found the base set
        // before it reads the first line.
        if (isotopologue == 0)
            record->SetIncidentFrequencies(frequencies, atomCount, 1);
        else
            record->AddIsotopologueIncidentSets(frequencies, atomCount, isotopologue, baseStored, 1);
        return nullptr;
    }
    CError* warning = GenWarningMessage(QStringLiteral("Error reading incident light frequencies"), true);
    warning->SetSource(QStringLiteral("CConnectionDuvar::Read_Incident_Light()"));
    return warning;
}

// The base set is the source and the incident-light sets of the same isotopologue are the targets.
// Values that depend on the incident light, such as Raman, ROA and depolarization, stay as each
// target has them. With no incident-light sets there is nothing to do.
void CConnectionDuvar::ShareVibrationSets(int isotopologue)
{
    CResultData* record = m_CurrentRecord;
    if (!record)
        return;
    CVibData* source = nullptr;
    std::vector<CVibData*> targets;
    if (isotopologue == 0) {
        if (record->VibDataCount() < 2)
            return;
        source = record->VibData(0);
        for (int i = 1; i < record->VibDataCount(); ++i)
            targets.push_back(record->VibData(i));
    } else {
        if (!record->HasIsotopologueIncidentSets())
            return;
        const int n = record->IncidentSetsPerIsotopologue();
        // The same layout as in TargetSet: with n = 2, isotopologue 2 has its base at 3 and its
        // targets at 4 and 5.
        const int base = (n + 1) * (isotopologue - 1);
        source = record->IsotopologueVibData(base);
        for (int i = 1; i <= n; ++i)
            targets.push_back(record->IsotopologueVibData(base + i));
    }
    if (!source)
        return;
    // The kinds whose flags may pass to a target, matching the values copied below. Raman and ROA
    // flags are left out, as a target has those only if its own lines were read.
    constexpr int SharedKinds = CVibData::IRIntensities | CVibData::DipoleStrengths | CVibData::VCDStrengths;
    for (CVibData* target : targets) {
        if (!target || target == source)
            continue;
        // The smaller count, so that sets made with different numbers of modes are not read or
        // written past their end.
        const std::size_t modeCount = std::min(source->modes.size(), target->modes.size());
        for (std::size_t m = 0; m < modeCount; ++m) {
            const CVibMode& from = source->modes[m];
            CVibMode& to = target->modes[m];
            to.frequency = from.frequency;
            to.forceConstant = from.forceConstant;
            to.irIntensity = from.irIntensity;
            to.dipoleStrength = from.dipoleStrength;
            to.rotationalStrength = from.rotationalStrength;
            to.modeNumber = from.modeNumber;
            to.displacements = from.displacements;
        }
        target->masses = source->masses;
        // The derivatives go together with the atomic numbers and coordinates they belong to, and
        // only when the source has them; otherwise the target's own stay.
        if (source->flags & CVibData::DipoleDerivatives) {
            target->dipoleDerivatives = source->dipoleDerivatives;
            target->atomicNumbers = source->atomicNumbers;
            target->referenceCoordinates = source->referenceCoordinates;
            target->flags |= CVibData::DipoleDerivatives;
        }
        // Added to the target's flags, not put in their place, so the kinds it read itself remain
        // marked.
        target->flags |= source->flags & SharedKinds;
        target->numModes = source->numModes;
        target->maxIRIntensity = source->maxIRIntensity;
        target->numImaginary = source->numImaginary;
        target->hasSelection = source->hasSelection;
        target->modeSelection = source->modeSelection;
        target->atomSelection = source->atomSelection;
        target->selectionThreshold = source->selectionThreshold;
    }
    // Comes last because the source is read up to this point and these calls may remove it from
    // the record.
    if (isotopologue == 0)
        record->DropStaticLimitSet();
    else
        record->PruneIsotopologueSets();
}
