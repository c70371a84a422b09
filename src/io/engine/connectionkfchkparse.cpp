// The parse of a formatted checkpoint file: the first two lines, the route,
// the section table that every further label line is dispatched by, and the
// end of the parse.
#include "io/engine/connectionkfchk.h"

#include "dialogs/orbitals/molist.h"
#include "dialogs/setup/duvardialogdata.h"
#include "io/results/duvarresultdata.h"
#include "io/results/vibdata.h"
#include "main/app/isotopes.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/messagebox.h"
#include "utils/math/mathutil.h"
#include "utils/text/stringutil.h"

#include <QStringList>

#include <cstdio>
#include <cstring>

namespace {

// Removes trailing white space and control characters.
void TrimTitle(char* line)
{
    int n = int(std::strlen(line));
    // The cast keeps bytes above 127 from being negative, where char is signed, and so from being
    // trimmed as control characters.
    while (n > 0 && static_cast<unsigned char>(line[n - 1]) <= ' ')
        line[--n] = '\0';
}

// The number of blank-separated fields of a line.
qint64 KfchkFieldCount(const char* line)
{
    qint64 count = 0;
    for (const char* p = line; *p;) {
        // Leading blanks are skipped before a field is counted, so "  1.0  2.0" gives 2 and a line
        // of blanks gives 0.
        while (*p == ' ' || *p == '\t')
            ++p;
        if (!*p)
            break;
        ++count;
        while (*p && *p != ' ' && *p != '\t')
            ++p;
    }
    return count;
}

// The count a label line declares for an integer or real array ("I   N=",
// "R   N="); 0 for any other line.
qint64 KfchkDeclaredNumbers(const char* line)
{
    // Scalar lines have no "N=" and give 0, since no value lines follow them.
    const char* count = std::strstr(line, "N=");
    if (!count)
        return 0;
    const char* type = count;
    // Steps back from "N=" over the blanks to the type letter. "Atomic numbers   I   N=   12"
    // gives 12, while a character section with "C" gives 0.
    while (type > line && (type[-1] == ' ' || type[-1] == '\t'))
        --type;
    if (type == line || (type[-1] != 'I' && type[-1] != 'R') || (type - 1 > line && type[-2] != ' '))
        return 0;
    long long value = 0;
    return std::sscanf(count + 2, "%lld", &value) == 1 && value > 0 ? qint64(value) : 0;
}

} // namespace

// Pointers to the Duvar records of the array, then to the scratch records that exist. The vector
// owns none of them, and the scratch ones are gone once Parse_KFCHK returns.
std::vector<CDuvarResultData*> CConnectionKFCHK::AllRecords() const
{
    std::vector<CDuvarResultData*> records;
    for (CResultData* record : m_Records) {
        if (record && record->AsDuvarResultData())
            records.push_back(record->AsDuvarResultData());
    }
    if (m_Scratch)
        records.push_back(m_Scratch.get());
    if (m_PointScratch)
        records.push_back(m_PointScratch.get());
    return records;
}

CError* CConnectionKFCHK::Parse_KFCHK()
{
    CError* error = StartParse();
    if (!error) {
        char line[LineBufferSize];
        bool atEnd = false;
        // The values still due of the number array the parse passes over
        // line by line: a file cut inside such an array is no whole file.
        qint64 valuesDue = 0;
        while (!error && ReadLine(LineBufferSize, line, &atEnd)) {
            // Done before the empty-line test, so a line of blanks is skipped as well.
            TrimRight(line);
            if (line[0] == '\0')
                continue;
            if (IsValueLine(line)) {
                // Only lines that no section reader consumed come here, so this counts down the
                // array being passed over. An array of 10 values with 5 to a line goes from 10 to
                // 5 to 0.
                valuesDue -= KfchkFieldCount(line);
                continue;
            }
            // The loop does not look at this flag: a label nobody knows is skipped, and its value
            // lines run through the count above.
            bool handled = false;
            const qint64 labelEnd = SavePosition().offset;
            error = DispatchLine(line, handled);
            // An unchanged position means that no reader took the values, so they are still due.
            // Once a reader has moved on they are its own concern and the count is 0. Each label
            // line sets the count anew, so the test after the loop concerns the last section.
            valuesDue = SavePosition().offset == labelEnd ? KfchkDeclaredNumbers(line) : 0;
        }
        if (!error)
            error = FinishParse();
        // Comes after FinishParse so that the records are completed with what was read before the
        // warning is made. An array cut after 5 of 10 values leaves 5 due and ends here.
        if (!error && valuesDue > 0)
            error = GenWarningMessage(QStringLiteral("File is incomplete"), true);
    }
    // The records of the file's own data and of a scan point's steps exist
    // only during the parse.
    m_Current = nullptr;
    // This pointer does not own its record, so it must be cleared before the resets below, or it
    // would point to freed memory.
    if (m_CurrentRecord && (m_CurrentRecord == m_Scratch.get() || m_CurrentRecord == m_PointScratch.get()))
        m_CurrentRecord = nullptr;
    m_Scratch.reset();
    m_PointScratch.reset();
    if (error)
        error->SetSource(QStringLiteral("CConnectionKFCHK::Parse_KFCHK()"));
    return error;
}

// Prepares the state the section readers rely on: the current record, its route and force field,
// the series flags, the default charges and an atom list of full length. The file is read from its
// start again, and just the first two lines are consumed.
CError* CConnectionKFCHK::StartParse()
{
    Rewind();
    // Without a record in the array for the file's own structure, the sections are read into a
    // scratch record, from which the end of the parse can still pass data on.
    if (m_CurrentIndex == -1) {
        m_Scratch = std::make_unique<CDuvarResultData>();
        m_Scratch->structureNumber = 0;
        m_CurrentRecord = m_Scratch.get();
        m_Current = m_Scratch.get();
    } else {
        m_Current = DuvarResultData(m_CurrentIndex);
    }
    if (!m_Current)
        return FatalText(QStringLiteral("Bad data:  No atoms"));
    // Has to exist before the loop at the end of this method, so that its atom list is sized with
    // the others.
    if (m_SeriesKind == 3)
        m_PointScratch = std::make_unique<CDuvarResultData>();

    char line[LineBufferSize];
    bool atEnd = false;
    if (!ReadLine(LineBufferSize, line, &atEnd))
        return FatalText(QStringLiteral("File is empty"));
    TrimTitle(line);
    // A "Full Title" section, if the file has one, replaces this later.
    m_Current->title = QString::fromLatin1(line);
    if (!ReadLine(LineBufferSize, line, &atEnd))
        return FatalText(QStringLiteral("File is incomplete"));
    // Columns 1-10 the job type, 11-70 the method, from 71 the basis: a
    // method may hold a blank ("RB3LYP TD-FC").
    TrimTitle(line);
    const QString jobLine = QString::fromLatin1(line);
    // The positions here count from 0, so mid(10, 60) takes columns 11 to 70. Cutting by column
    // and not at blanks keeps a method such as "RB3LYP TD-FC" in one piece.
    const QString jobType = jobLine.left(10).trimmed().toUpper();
    const QString method = jobLine.mid(10, 60).trimmed().toUpper();
    // Stands only until the route is settled further down.
    m_Current->route = jobType;
    m_Current->method = method;
    m_Current->basisSet = jobLine.mid(70).trimmed().toUpper();
    if (!jobType.isEmpty() && !method.isEmpty()) {
        m_Current->jobType = DuvarJobTypeFromText(jobType.toLatin1().constData());
    } else {
        report_warning_mb(QStringLiteral("Reading formatted checkpoint file"),
                          QStringLiteral("Incomplete Data on Line 2:  JobType Method Basis"), 1);
    }

    QString route = m_RouteText;
    if (route.isEmpty()) {
        const int type = m_Current->jobType;
        const QString prefix = (type == 2 || type == 3) ? QStringLiteral("OPT ")
                               : type == 9              ? QStringLiteral("FREQ ")
                               : type == 10             ? QStringLiteral("SCAN ")
                                                        : QString();
        route = prefix + m_Current->method + QLatin1Char(' ') + m_Current->basisSet;
    }
    NormalizeKeywords(route);
    m_Current->route = route;
    // -1 makes the MM type sections be passed over. The other codes are those ReadAtomTypes
    // compares with; should a route name several fields, the last test that matches wins.
    m_Current->mmForceField = -1;
    if (route.contains(QLatin1String("ONIOM"), Qt::CaseInsensitive)) {
        if (route.contains(QLatin1String("UFF"), Qt::CaseInsensitive))
            m_Current->mmForceField = 0;
        if (route.contains(QLatin1String("DREIDING"), Qt::CaseInsensitive))
            m_Current->mmForceField = 1;
        if (route.contains(QLatin1String("AMBER"), Qt::CaseInsensitive))
            m_Current->mmForceField = 2;
    }
    // Cleared first, then at most one of them is set from the kind the pre-scan found. When the
    // series is not used, the record stays a single structure.
    m_Current->trajectoryNumber = -1;
    m_Current->hasOptimization = false;
    m_Current->hasScan = false;
    m_Current->hasIRC = false;
    if (m_UseSeries) {
        if (m_SeriesKind == 2)
            m_Current->trajectoryNumber = m_SelectedTrajectory;
        else if (m_SeriesKind == 3)
            m_Current->hasScan = true;
        else if (m_SeriesKind == 1)
            m_Current->hasOptimization = true;
        else if (m_SeriesKind == 4)
            m_Current->hasIRC = true;
    }
    // Neutral singlets are the default for a file that lacks the charge or multiplicity sections.
    m_Charges.fill(0);
    m_Multiplicities.fill(1);
    if (m_AtomCount == 0)
        return FatalText(QStringLiteral("Bad data:  No atoms"));
    // The section readers loop over the atoms in the list, so every record needs its full length
    // before the first label; with an empty list they would take no values and leave them in the
    // file.
    for (CDuvarResultData* record : AllRecords())
        record->atomList->Reset(m_AtomCount);
    return nullptr;
}

// Tries the labels in order, and the first match decides. Scalars are stored here, and arrays are
// handed to a reader after their count has been checked. Lines that match nothing go on to the
// model sections, the series lines and last the PDB sections.
CError* CConnectionKFCHK::DispatchLine(char* line, bool& handled)
{
    CDuvarResultData* current = m_Current;
    const int n = m_AtomCount;
    QString message;
    int value = 0;
    double real = 0.0;
    handled = true;
    const auto bad = [this, &message]() { return FatalText(message); };

    if (ReadIntegerLabel(line, "Charge ", message, value, 2, -1)) {
        if (!message.isEmpty())
            return bad();
        // Entry 0 of the table that ReadONIOMTable also fills, so of a Charge line and an ONIOM
        // table the one that comes later decides this entry.
        m_Charges[0] = value;
    } else if (ReadIntegerLabel(line, "Multiplicity", message, value, 2, -1)) {
        if (!message.isEmpty())
            return bad();
        if (value <= 0)
            return FatalText(QStringLiteral("Bad data:  Multiplicity"));
        m_Multiplicities[0] = value;
    } else if (ReadIntegerLabel(line, "Dipole Moment", message, value, 3, 3)) {
        return message.isEmpty() ? ReadDipoleMoment() : bad();
    } else if (ReadRealLabel(line, "Total Energy", message, real, 3)) {
        if (!message.isEmpty())
            return bad();
        current->energy = real;
    } else if (ReadRealLabel(line, "Post-SCF wavefunction norm", message, real, 4)) {
        // A norm of the wavefunction, not a gradient: kept apart so that
        // the RMS gradient stays what the gradient section made it.
        if (!message.isEmpty())
            return bad();
        m_PostSCFNorm = real;
    } else if (ReadIntegerLabel(line, "Atomic numbers", message, value, 4, n)) {
        return message.isEmpty() ? ReadAtomicNumbers() : bad();
    } else if (ReadIntegerLabel(line, "Real atomic weights", message, value, 5, n)) {
        return message.isEmpty() ? ReadAtomicWeights() : bad();
    } else if (ReadIntegerLabel(line, "Current cartesian coordinates", message, value, 5, 3 * n)) {
        return message.isEmpty() ? ReadCoordinates(current, false, false) : bad();
    } else if (ReadIntegerLabel(line, "Number of translation vectors", message, value, 5, -1)) {
        return message.isEmpty() ? ReadTranslationVectorCount(value) : bad();
    } else if (current->pbcData && HasText(line, "Translation vectors")) {
        ReadIntegerLabel(line, "Translation vectors", message, value, 4, 3 * current->pbcData->LatticeDimension());
        return message.isEmpty() ? ReadCellVectors(current, false) : bad();
    } else if (ReadIntegerLabel(line, "Cartesian Gradient", message, value, 4, 3 * n)) {
        return message.isEmpty() ? ReadGradient(current, false, false) : bad();
    } else if (ReadIntegerLabel(line, "Number of alpha electrons", message, value, 5, -1)) {
        current->numAlphaElectrons = value;
    } else if (ReadIntegerLabel(line, "Number of beta electrons", message, value, 5, -1)) {
        current->numBetaElectrons = value;
    } else if (ReadIntegerLabel(line, "Number of electrons", message, value, 4, -1)) {
        current->numElectrons = value;
    } else if (ReadIntegerLabel(line, "Number of CAS Electrons", message, value, 5, -1)) {
        m_CASElectrons = value;
    } else if (ReadIntegerLabel(line, "Number of CAS Orbitals", message, value, 5, -1)) {
        m_CASOrbitals = value;
    } else if (HasText(line, "Number of basis functions")) {
        // The count of independent functions, when it came first, holds.
        if (current->numBasisFunctions != 0)
            return nullptr;
        ReadIntegerLabel(line, "Number of basis functions", message, value, 5, -1);
        current->numBasisFunctions = value;
    } else if (ReadIntegerLabel(line, "Number of independent functions", message, value, 5, -1)
               || ReadIntegerLabel(line, "Number of independant functions", message, value, 5, -1)) {
        // Overwrites a count of basis functions read before, so the independent count holds in
        // either order. The orbital energy sections are later checked against it.
        current->numBasisFunctions = value;
    } else if (HasText(line, "MO coefficients")) {
        if (HasText(line, "Alpha MO"))
            current->moCoefficientFlags |= 1;
        else if (HasText(line, "Beta MO"))
            current->moCoefficientFlags |= 2;
    } else if (HasText(line, "Density")) {
        char first[LineBufferSize];
        // The first word chooses the record's field, and other densities than Total and Spin are
        // ignored.
        GetNextToken(line, first, sizeof first, 0);
        int* target = std::strcmp(first, "Total") == 0  ? &current->totalDensities
                      : std::strcmp(first, "Spin") == 0 ? &current->spinDensities
                                                        : nullptr;
        if (target) {
            // Each method has its own bit, so several density lines add up: SCF and MP2 together
            // give 3. The blank in " CI Density" keeps a QCI line from matching it.
            if (HasText(line, "SCF Density"))
                *target |= 1;
            else if (HasText(line, "MP2 Density"))
                *target |= 2;
            else if (HasText(line, "QCI Density"))
                *target |= 8;
            else if (HasText(line, " CI Density"))
                *target |= 4;
        }
    } else if (HasText(line, "Magnetic Field P1 (GIAO)")) {
        current->hasGIAODensity = true;
    } else if (ReadIntegerLabel(line, "NMR shielding", message, value, 4, 9 * n)) {
        return message.isEmpty() ? Read_NMR_data(current) : bad();
    } else if (ReadIntegerLabel(line, "Mulliken Charges", message, value, 4, n)) {
        return message.isEmpty() ? Read_Duvar_Charge_Data(current, 1) : bad();
    } else if (ReadIntegerLabel(line, "ESP Charges", message, value, 4, n)) {
        return message.isEmpty() ? Read_Duvar_Charge_Data(current, 3) : bad();
    } else if (ReadIntegerLabel(line, "NPA Charges", message, value, 4, n)) {
        return message.isEmpty() ? Read_Duvar_Charge_Data(current, 4) : bad();
    } else if (ReadIntegerLabel(line, "Full Title", message, value, 4, -1)) {
        if (!message.isEmpty())
            return bad();
        current->title.clear();
        if (!ReadCharacterSection(value, &current->title))
            return BadData(QStringLiteral("Full Title"));
    } else if (ReadIntegerLabel(line, "Route", message, value, 3, -1)) {
        if (!message.isEmpty())
            return bad();
        // Read to step over the text only; the route was already settled in StartParse.
        if (!ReadCharacterSection(value, nullptr))
            return BadData(QStringLiteral("Route"));
    } else {
        // The error counts only when the line was handled. Otherwise the remaining labels are
        // tried, and handled is set back to true for them.
        CError* error = DispatchModelLine(line, handled);
        if (handled)
            return error;
        handled = true;
        // Only a frequency job writes the Cartesian Hessian that the
        // frequency utility needs; the internal force constants of nearly
        // every job are no vibrations.
        if (HasText(line, "Cartesian Force Constants")) {
            // Types 2 and 3 are the ones StartParse gives an OPT route. For the others FinishParse
            // turns this flag into the record's vibration state.
            if (current->jobType != 2 && current->jobType != 3)
                m_ForceConstants = true;
        } else if (HasText(line, "Dipole Derivatives")) {
            return ReadDipoleDerivatives(line);
        } else if (ReadIntegerLabel(line, "Alpha Orbital Energies", message, value, 5, current->numBasisFunctions)) {
            return message.isEmpty() ? ReadOrbitalEnergies(true, value) : bad();
        } else if (ReadIntegerLabel(line, "Beta Orbital Energies", message, value, 5, current->numBasisFunctions)) {
            return message.isEmpty() ? ReadOrbitalEnergies(false, value) : bad();
        } else if (m_UseSeries
                   && (HasText(line, "Traj num") || HasText(line, "Optimization") || HasText(line, "Opt point")
                       || HasText(line, "IRC point"))) {
            // Reached only when the pre-scan chose to use the series, so otherwise these labels
            // fall through and their arrays are passed over.
            return ReadSeriesLine(line);
        } else {
            return DispatchPDBLine(line, handled);
        }
    }
    // The branches without a test of their own, such as the electron counts, end here: the value
    // is already stored, but a missing number still becomes a fatal error.
    return message.isEmpty() ? nullptr : bad();
}

CError* CConnectionKFCHK::ReadDipoleMoment()
{
    char line[LineBufferSize];
    bool atEnd = false;
    if (!ReadLine(LineBufferSize, line, &atEnd))
        return BadData(QStringLiteral("Dipole Moment"));
    // One place more than needed, so a line with four numbers gives a count other than 3 and is
    // refused.
    double values[4] = { 0.0, 0.0, 0.0, 0.0 };
    bool failed = false;
    if (ReadDoubles(line, values, 4, 0, &failed) != 3 || failed)
        return BadData(QStringLiteral("Dipole Moment"));
    for (int k = 0; k < 3; ++k)
        m_Current->dipole[std::size_t(k)] = values[k] * 2.5418;
    // Taken after the scaling, so the length is in the same unit as the stored components. A
    // component of 1.0 in the file is stored as 2.5418.
    m_Current->dipoleMagnitude = CMathUtil::VectorLength(m_Current->dipole.data(), 3);
    return nullptr;
}

CError* CConnectionKFCHK::ReadAtomicNumbers()
{
    CAtomList* list = m_Current->atomList.get();
    for (int i = 0; i < list->Count(); ++i) {
        int number = 0;
        if (!ReadTokenInt(number))
            return BadData(QStringLiteral("Atomic numbers"));
        // 0 and -1 stand for atoms that are no real element and are stored as 111 and 110. Any
        // other number must lie between 1 and 116.
        if (number == 0)
            number = 111;
        else if (number == -1)
            number = 110;
        else if (number < 1 || number > 116)
            return FatalText(QStringLiteral("Bad Atomic Symbol"));
        CAtom* atom = list->AtomAt(i);
        atom->SetAtomicNumber(number);
        // Drops an explicit mass, so the atom has its default until the weights section says
        // otherwise.
        atom->massData.RemoveMass(0);
    }
    return nullptr;
}

CError* CConnectionKFCHK::ReadAtomicWeights()
{
    CAtomList* list = m_Current->atomList.get();
    for (int i = 0; i < list->Count(); ++i) {
        double weight = 0.0;
        if (!ReadTokenReal(weight))
            return BadData(QStringLiteral("Real atomic weights"));
        CAtom* atom = list->AtomAt(i);
        bool isDefault = false;
        // The lookup needs the element, so the atomic numbers have to be read before the weights.
        const int massNumber = IsotopeMassNumber(unsigned(atom->AtomicNumber()), weight, &isDefault);
        // Three outcomes: the default isotope stores nothing, another known isotope stores its
        // mass number, and a weight that fits no isotope is stored negated, which tells it apart
        // from a mass number.
        if (massNumber > 0 && isDefault)
            atom->massData.RemoveMass(0);
        else
            atom->massData.SetMass(0, massNumber > 0 ? double(massNumber) : -weight);
    }
    return nullptr;
}

CError* CConnectionKFCHK::ReadTranslationVectorCount(int count)
{
    // A cell has at most three lattice vectors.
    if (count < 0 || count > 3)
        return BadData(QStringLiteral("Number of translation vectors"));
    // Every record gets a cell object of its own, since each structure can have its own vectors.
    // An earlier one is replaced, and a count of 0 still makes an object of dimension 0.
    for (CDuvarResultData* record : AllRecords()) {
        record->pbcData = std::make_unique<CPBCData>();
        record->pbcData->SetLatticeDimension(count, false);
    }
    m_TranslationVectorCount = count;
    return nullptr;
}

CError* CConnectionKFCHK::ReadDipoleDerivatives(const char* line)
{
    const int n = m_AtomCount;
    QString message;
    int count = 0;
    // The section holds a 3 x 3 tensor per atom; any other count would
    // read the labels after it as numbers.
    ReadIntegerLabel(line, "Dipole Derivatives", message, count, 4, 9 * n);
    if (!message.isEmpty())
        return FatalText(message);
    // The set made for them holds 9 N^2 mode values: a file far too short
    // for a molecule of that size cannot ask for it.
    if (!FitsInFile(9LL * n) || !VibrationSetsFit(1, n))
        return BadData(QStringLiteral("Dipole Derivatives"));
    m_Current->ResetVibData(n, 1);
    // Guards the front() below, which needs at least one set.
    if (m_Current->vibDataSets.empty())
        return BadData(QStringLiteral("Dipole Derivatives"));
    CVibData* set = m_Current->vibDataSets.front().get();
    for (int atom = 0; atom < n; ++atom) {
        for (int a = 0; a < 3; ++a) {
            for (int b = 0; b < 3; ++b) {
                double value = 0.0;
                if (!ReadTokenReal(value))
                    return BadData(QStringLiteral("Dipole Derivatives"));
                // The file runs through b fastest, while the columns are grouped by b, so the 3 x
                // 3 tensor is transposed: the second number of an atom (a = 0, b = 1) goes to
                // column 3.
                std::vector<double>& column = set->dipoleDerivatives[std::size_t(3 * b + a)];
                // The value has been taken from the file by now, so a short column loses it
                // without putting the following numbers out of step.
                if (std::size_t(atom) < column.size())
                    column[std::size_t(atom)] = value;
            }
        }
    }
    // Set after the last value, so a broken section does not mark the set as holding the
    // derivatives.
    set->flags |= 0x100;
    return nullptr;
}

CError* CConnectionKFCHK::ReadOrbitalEnergies(bool alpha, int count)
{
    const QString label = alpha ? QStringLiteral("Alpha Orbital Energies") : QStringLiteral("Beta Orbital Energies");
    // Comes before the list is made, so a false count in a short file cannot ask for a huge
    // allocation.
    if (!FitsInFile(count))
        return BadData(label);
    std::unique_ptr<CMOList>& list = alpha ? m_Current->alphaMOs : m_Current->betaMOs;
    list = std::make_unique<CMOList>(count, 1);
    for (int i = 0; i < count; ++i) {
        double energy = 0.0;
        if (!ReadTokenReal(energy))
            return BadData(label);
        list->SetEnergy(i, energy);
    }
    return nullptr;
}

// Completes the current record from what the sections left in members, then spreads its data over
// the other records. A layer count that is not supported stops it before that spreading.
CError* CConnectionKFCHK::FinishParse()
{
    CDuvarResultData* current = m_Current;
    // The atom names, residues and secondary structure come from separate sections, so they can be
    // put together only now.
    if (m_ResidueCount != 0)
        BuildPDBData();
    if ((current->moCoefficientFlags != 0 || current->totalDensities != 0 || current->spinDensities != 0)
        && !current->IsONIOM())
        current->hasSurfaceData = true;
    if (m_CASElectrons > 0 && m_CASOrbitals > 0)
        current->route += QString::asprintf(" casscf(%d,%d) ", m_CASElectrons, m_CASOrbitals);
    if (current->alphaMOs) {
        // A beta list means separate spins, so the lowest orbitals of each list hold one electron
        // each. All the loops also stop at the end of the list, should the electron count exceed
        // the orbitals.
        if (current->betaMOs) {
            for (int k = 0; k < current->numAlphaElectrons && k < current->alphaMOs->Count(); ++k)
                current->alphaMOs->SetOccupation(k, CMOList::Single);
            for (int k = 0; k < current->numBetaElectrons && k < current->betaMOs->Count(); ++k)
                current->betaMOs->SetOccupation(k, CMOList::Single);
        } else {
            // One list serves both spins: the orbitals up to the beta count are double and the
            // rest up to the alpha count single. With 5 alpha and 4 beta electrons, four are
            // double and the fifth is single.
            for (int k = 0; k < current->numAlphaElectrons && k < current->alphaMOs->Count(); ++k)
                current->alphaMOs->SetOccupation(k, k < current->numBetaElectrons ? CMOList::Double
                                                                                   : CMOList::Single);
        }
    }
    bool supported = true;
    const QString chargeText = ChargeAndMultiplicityText(&supported);
    if (!supported)
        return FatalText(QStringLiteral("Unsupported number of ONIOM layers"));
    current->chargeAndMultiplicity = chargeText;
    if (m_ForceConstants)
        current->vibState = 2;
    // Must stay behind the assignments above, so that the current record is complete when its data
    // is passed on. Sorting follows last, and only for series kind 4.
    PropagateResultData();
    if (m_SeriesKind == 4)
        SortRecordsBySeriesCoordinate();
    return nullptr;
}
