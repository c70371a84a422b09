// The engine input writer: Link 0 lines and route, then per structure the
// title, charge and multiplicity, the molecule section (atom lines,
// translation vectors, variables), connectivity, secondary structure and
// redundant coordinates, then the job description's trailing sections and
// the caller's additional input.
#include "io/engine/connectionduvar.h"

#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/molist.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/kddmanager.h"
#include "dialogs/setup/keywordline.h"
#include "io/results/duvarresultdata.h"
#include "io/results/uvvistable.h"
#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/building/modredundant.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbdata.h"
#include "rbuilder/perception/mmtypes.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/messagebox.h"
#include "utils/math/mathutil.h"
#include "utils/text/fileutil.h"
#include "utils/text/jfile.h"

#include <QByteArray>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

namespace {

// Shared by the errors built here and by a failure passed up from the coordinate writer, so the
// caller sees one source for the whole write.
const char* const KcomWriteSource = "CConnectionDuvar::WriteKCOM()";

std::unique_ptr<CError> KcomWriteError(const QString& text)
{
    auto error = std::make_unique<CError>(text, CError::Error);
    error->SetSource(QLatin1String(KcomWriteSource));
    return error;
}

// Text leaves as Latin-1 bytes with nothing added, so the caller supplies every line feed. The
// layout of blank lines between sections depends on that.
void WriteText(JFile& file, const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    file.writeBlock(bytes.constData(), bytes.size());
}

// Every line of the text, each ended by a line feed.
void WriteLines(JFile& file, const QString& text)
{
    QString body = text;
    // Empty text writes nothing at all, not even a line feed. The blank line that ends a section
    // is therefore written separately by the caller.
    if (body.isEmpty())
        return;
    if (!body.endsWith(QLatin1Char('\n')))
        body += QLatin1Char('\n');
    WriteText(file, body);
}

// The route as single upper-case keywords, as the writer's tests read it.
// Quoted text (an external command) is left out: it holds no keywords.
QStringList RouteWords(const QString& quotedRoute)
{
    // Each double quote flips the state and is itself dropped, so `A "b c" D` leaves A and D as
    // the only words to split.
    QString route;
    bool inside = false;
    for (const QChar c : quotedRoute) {
        if (c == QLatin1Char('"'))
            inside = !inside;
        else if (!inside)
            route += c;
    }
    QByteArray bytes = route.toLatin1();
    // SplitKeywords works in place on the buffer, so the array is first grown to the full line
    // length. Reading back through constData() stops at the first null byte, which keeps the
    // padding out of the result. A route too long for the buffer is split at spaces alone.
    if (bytes.size() < CConnection::LineBufferSize) {
        bytes.resize(CConnection::LineBufferSize);
        SplitKeywords(bytes.data(), std::size_t(bytes.size()), '"');
        return QString::fromLatin1(bytes.constData()).toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return route.toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// A substring test, so "CONNECT" also matches a longer keyword that contains it. The comparison is
// case-sensitive and the words are upper case, so the text passed in must be upper case too.
bool AnyWordContains(const QStringList& words, const char* text)
{
    for (const QString& word : words) {
        if (word.contains(QLatin1String(text)))
            return true;
    }
    return false;
}

// The whole word must match, option included: "UNITS=AU" is not found in a word that carries
// anything more.
bool AnyWordIs(const QStringList& words, const char* text)
{
    return words.contains(QLatin1String(text));
}

} // namespace

// ---- Pieces of atom lines

std::string CConnectionDuvar::AtomFieldText(const CAtomList* list, const CAtom* atom, int forceField, bool pdb,
                                            bool counterpoise, bool initialGuess, bool fragment)
{
    // Builds the first column of an atom line: symbol, then type and charge, then a bracketed
    // parameter list. Type "CT" with charge 0.1 on carbon gives "C-CT-0.100000", and a charge of
    // -0.1 gives "C-CT--0.100000". A force field outside 0 to 2 leaves out the type and charge
    // part.
    std::string field = std::string(WrittenElementSymbol(atom)).substr(0, 3);
    if (forceField >= 0 && forceField <= 2) {
        field += '-';
        // The charge goes only with a type: "C--0.1" would read back as an
        // untyped atom with the charge's sign lost.
        if (atom->GetMMType(forceField) != 0) {
            field += MMTypeName(atom->GetMMType(forceField), forceField).toStdString();
            // HUGE_VAL marks a charge that was not set; the type is then written alone.
            if (atom->GetMMCharge() != HUGE_VAL)
                field += QString::asprintf("-%-f", atom->GetMMCharge()).toStdString();
        }
    }
    QStringList parameters;
    if (atom->HasMassData() && atom->massData.HasMass(0))
        parameters << QStringLiteral("Iso=") + atom->massData.MassText(0, 2, true);
    if (pdb && atom->HasPDBData()) {
        const CPDBAtomData& data = atom->GetPDBData();
        QString number;
        FormatResidueNumber(number, data.m_ResidueNumber, data.m_InsertionCode, data.m_ChainID);
        parameters << QStringLiteral("PDBName=") + data.AtomName(true).trimmed()
                   << QStringLiteral("ResName=") + data.m_ResidueName.trimmed()
                   << QStringLiteral("ResNum=") + number.trimmed();
    }
    // The three uses share one group class and one Fragment entry, so an atom gets a single number
    // however many of the flags are on. An atom outside the class (index -1) or with a group value
    // below 1 gets none.
    if (counterpoise || initialGuess || fragment) {
        const QString fragmentClass = QStringLiteral("Korvane Fragment");
        const int value = list->GetGroups().GroupValueOfAtom(fragmentClass, list, atom);
        const int index = list->GetGroups().FindGroupOfAtom(fragmentClass, list, atom);
        if (index >= 0 && value >= 1)
            parameters << QStringLiteral("Fragment=%1").arg(value);
    }
    // The brackets appear only when there is something to put in them: a lone fragment number 2 on
    // carbon gives "C(Fragment=2)".
    if (!parameters.isEmpty())
        field += ("(" + parameters.join(QLatin1Char(',')) + ")").toStdString();
    return field;
}

QString CConnectionDuvar::FormatCoordinateValue(double value, bool symbolic, char letter, CNamedValueTable* table,
                                                bool* ok)
{
    *ok = true;
    // A fixed coordinate is written as a number in 13 columns with 8 decimals, so 1.5 becomes
    // "1.50000000" after three spaces. A name is padded to the same 13 columns, which keeps the
    // lines aligned.
    if (!symbolic)
        return QString::asprintf("%13.8f", value);
    // The name comes from the table's size before the new entry goes in: with two entries and
    // letter B the next is B3. Each coordinate thus gets a name of its own, and its value waits in
    // the table for the variables section. If the table refuses the entry, ok turns false and the
    // caller must give up.
    const QString name = QString::asprintf("%c%-d", letter, table->Count() + 1);
    *ok = table->Add(name, value);
    return QString::asprintf("%13s", name.toLatin1().constData());
}

void CConnectionDuvar::WriteConnectivity(JFile& file, const CAtomList* list)
{
    // Numbers without dummy atoms, as the engine counts them.
    std::vector<int> number(std::size_t(list->Count()), 0);
    int next = 0;
    for (int i = 0; i < list->Count(); ++i) {
        // A dummy atom keeps 0 and does not use up a number: carbon, dummy, hydrogen become 1, 0,
        // 2.
        if (list->AtomAt(i)->AtomicNumber() != 110)
            number[std::size_t(i)] = ++next;
    }
    for (int i = 0; i < list->Count(); ++i) {
        const CAtom* atom = list->AtomAt(i);
        const int own = number[std::size_t(i)];
        // A dummy atom gets no line of its own, in keeping with the numbering.
        if (own == 0)
            continue;
        QString line = QString::asprintf(" %d", own);
        const CBondList& bonds = atom->GetBondList();
        for (int b = 0; b < bonds.CountBonds(); ++b) {
            const CBond* bond = bonds.GetBond(b);
            const int position = bond ? list->IndexOf(bond->m_SecondAtom, false) : -1;
            // A partner that is not in the list, or a bond with a non-zero cell code, is left out.
            // The position test comes first because it also covers a null bond.
            if (position < 0 || bond->m_CellCode != 0)
                continue;
            const int other = number[std::size_t(position)];
            // A bond is written only on the line of its lower-numbered atom, so one stored at both
            // ends appears once. A dummy partner has number 0 and fails the same test, since own
            // is at least 1. A single bond between atoms 1 and 2 gives " 1 2 1.0" and then a bare
            // " 2".
            if (other >= own)
                line += QString::asprintf(" %d %3.1f", other, bond->m_Order);
        }
        WriteText(file, line + QLatin1Char('\n'));
    }
    WriteText(file, QStringLiteral("\n"));
}

// ---- The molecule section

CError* CConnectionDuvar::WriteDuvarCoords(JFile& file, CAtomList* list, bool cartesian, bool oniom,
                                           CMolecule* molecule, bool bohr, bool radians, bool pdb, bool counterpoise,
                                           bool initialGuess, bool fragment)
{
    // Writes the atom lines, translation vectors and variables of one structure. It returns null
    // on success; otherwise the caller owns the error returned. Positions are held in Angstrom and
    // angles in degrees, and these two factors convert them as they are written, leaving the
    // stored data alone.
    const double lengthScale = bohr ? AngstromToBohr : 1.0;
    const double angleScale = radians ? M_PI / 180.0 : 1.0;
    const int n = list->Count();
    // One table per coordinate column: X or B, Y or A, Z or D. An atom adds at most one name to
    // each, so n entries are enough.
    CNamedValueTable tables[3] = { CNamedValueTable(n, 10), CNamedValueTable(n, 10), CNamedValueTable(n, 10) };
    CKDDManager* manager = molecule->GetKDDManager();
    CDuvarDialogData* job = manager->ActiveData();
    const int forceField = manager->MMForceField();
    // Layer data on the atoms turns layer output on even when the route words did not ask for it.
    if (list->HasONIOMData())
        oniom = true;

    bool periodic = false;
    double origin[3] = { 0, 0, 0 };
    const CPBCData* cell = molecule->GetPBCData();
    if (job->m_usePBC && job->SupportsPBC() && cell && cell->LatticeDimension() > 0) {
        periodic = true;
        // The origin is scaled here because it is later subtracted from coordinates that have
        // already been scaled.
        for (int k = 0; k < 3; ++k)
            origin[k] = cell->CellOrigin(false)[k] * lengthScale;
        // Periodic structures are written as plain Cartesian lines without layer text. Setting
        // this before the internal coordinates are updated also skips that step.
        cartesian = true;
        oniom = false;
    }

    bool fallback = false;
    if (!cartesian) {
        // The rows read in the loop below are brought up to date here, so this must come first. A
        // failure does not stop the write: the user is warned and the structure goes out as
        // Cartesian lines.
        if (std::unique_ptr<CError> failure
            = list->UpdateInternalCoordinateData(false, 0, -1, list->AngleLimit(), list->UseBonds())) {
            report_warning_mb(QStringLiteral("Writing Korvane input file"),
                              failure->GetFullText() + QStringLiteral("\nWriting Cartesian instead of internal coordinates"),
                              1);
            // Kept apart from cartesian so that optimisation flags still become named variables in
            // these lines. When Cartesian output was asked for, the values are written as plain
            // numbers.
            fallback = true;
            cartesian = true;
        }
    }

    const QString freezeClass = QStringLiteral("Freeze");
    const bool freezeUsed = list->GetGroups().CountUsedFreezeGroups(list) > 0;
    const bool wide = pdb && list->HasPDBData();
    if (wide && CPDBData::AtomNamesHavePrimeOrAsterisk(list))
        report_warning_mb(QStringLiteral("Writing Korvane Input File with PDB Data"),
                          QStringLiteral("One or more PDB atom names has a Prime (') or Asterisk (*) character, which "
                                         "can cause problems for Korvane.\nAll Prime and Asterisk characters in PDB "
                                         "atom names will be replaced with the letter P and S respectively."),
                          1);
    // PDB names need a wider first column. A longer field is not cut; it only pushes the rest of
    // its line to the right.
    const int width = wide ? 50 : 15;
    static const char cartesianLetters[] = { 'X', 'Y', 'Z' };
    static const char internalLetters[] = { 'B', 'A', 'D' };

    for (int k = 1; k <= n; ++k) {
        CAtom* atom = list->AtomAt(k - 1);
        const std::string field = AtomFieldText(list, atom, forceField, pdb, counterpoise, initialGuess, fragment);
        QString line = QLatin1Char(' ') + QString::fromStdString(field).leftJustified(width);
        const bool defaultONIOM = atom->GetONIOMData().IsDefault();
        // In a Z-matrix, one of the first three atoms with layer data of its own is written as x,
        // y, z. With layers on, atom 2 with default data keeps its bond row, while atom 2 with
        // other data becomes a Cartesian line.
        const bool perAtomCartesian = !cartesian && oniom && k <= 3 && !defaultONIOM;
        const bool lineCartesian = cartesian || perAtomCartesian;
        const bool namedCartesian = !periodic && (fallback || perAtomCartesian);
        if (lineCartesian) {
            // The group's value goes in the freeze column ahead of the coordinates. The lookup is
            // skipped when there are neither layers nor used freeze groups.
            const int index = (oniom || freezeUsed) ? list->GetGroups().FindGroupOfAtom(freezeClass, list, atom) : -1;
            if (index >= 0) {
                line += QString::asprintf(" %2d", list->GetGroups()[std::size_t(index)].m_Value);
            } else if (namedCartesian
                       && (atom->GetOptFlag(0) != 0 || atom->GetOptFlag(1) != 0 || atom->GetOptFlag(2) != 0)) {
                // A name where x stands would read as a Z-matrix reference:
                // the freeze field 0 marks the line as Cartesian.
                line += QString::asprintf(" %2d", 0);
            }
        }
        bool ok = true;
        if (lineCartesian) {
            const double* p = atom->Position();
            for (int c = 0; c < 3 && ok; ++c) {
                // Scale first, then shift: x = 2.0 with an origin of 0.5 and no unit change writes
                // 1.50000000. Without a periodic cell the origin is zero.
                const double value = p[c] * lengthScale - origin[c];
                const bool symbolic = namedCartesian && atom->GetOptFlag(c) != 0;
                line += QLatin1Char(' ') + FormatCoordinateValue(value, symbolic, cartesianLetters[c], &tables[c], &ok);
            }
        } else {
            const CInternalCoord& row = atom->GetInternalCoord();
            const CAtom* references[3] = { row.m_NA, row.m_NB, row.m_NC };
            // A row holds only as many values as there are earlier atoms to refer to: none for the
            // first atom, a distance for the second, distance and angle for the third, and three
            // values from the fourth on.
            for (int c = 0; c < std::min(k - 1, 3) && ok; ++c) {
                double value = HUGE_VAL;
                // Each value needs its own reference and the ones before it; the dihedral needs
                // all three.
                const bool measurable = c == 0 ? row.m_NA != nullptr
                                        : c == 1 ? row.m_NA && row.m_NB
                                                 : row.m_NA && row.m_NB && row.m_NC;
                if (measurable) {
                    // Beside kind +1 or -1 the engine reads a second bond
                    // angle atom-NA-NC, not a dihedral.
                    value = c == 2 && row.m_Kind != 0
                                ? CMathUtil::AngleDegrees(atom->Position(), row.m_NA->Position(), row.m_NC->Position(), 3)
                                : row.MeasuredValue(c);
                    // HUGE_VAL means no value and must not be scaled. Column 0 is a length and the
                    // others are angles, so in radians 180 becomes 3.14159265 while the distance
                    // follows the length unit.
                    if (value != HUGE_VAL)
                        value *= c == 0 ? lengthScale : angleScale;
                }
                const QString text = FormatCoordinateValue(value, atom->GetOptFlag(c) != 0, internalLetters[c],
                                                           &tables[c], &ok);
                // References are written as atom tags, with 0 where a reference is missing.
                line += QString::asprintf(" %4d ", references[c] ? references[c]->Tag() : 0) + text;
            }
            // Only rows with all three values carry the kind, which tells the engine how to read
            // the third one.
            if (k > 3)
                line += QString::asprintf(" %4d", row.m_Kind);
        }
        if (!ok) {
            CError* error = new CError(
                QStringLiteral("Failure writing coordinates of atom %1 to Korvane input file").arg(atom->Tag()),
                CError::Error);
            error->SetSource(QStringLiteral("CConnectionDuvar::WriteDuvarCoords()"));
            return error;
        }
        // Layer text follows every Cartesian line and every row from the fourth atom on. Only a
        // default atom among the first three Z-matrix rows goes without it.
        if (oniom && (lineCartesian || k > 3 || !defaultONIOM))
            line += QLatin1Char(' ') + atom->GetONIOMData().Text(forceField, list->HasHigherLayerThan(atom));
        WriteText(file, line + QLatin1Char('\n'));
    }

    if (periodic) {
        // One line per periodic direction. The vectors are scaled like the atoms but not shifted,
        // because they are directions and lengths rather than positions.
        for (int i = 0; i < cell->LatticeDimension(); ++i) {
            const double* v = cell->LatticeVector(i);
            WriteText(file, QStringLiteral(" %1 %2 %3 %4\n")
                                .arg(QStringLiteral("Tv"), -width)
                                .arg(QString::asprintf("%13.8f", v[0] * lengthScale),
                                     QString::asprintf("%13.8f", v[1] * lengthScale),
                                     QString::asprintf("%13.8f", v[2] * lengthScale)));
        }
    }
    // The variables section exists only if some coordinate was given a name. Its leading blank
    // line separates it from the atoms, and the tables follow in column order.
    if (tables[0].Count() + tables[1].Count() + tables[2].Count() > 0) {
        WriteText(file, QStringLiteral("\n"));
        for (const CNamedValueTable& table : tables)
            table.Print(file);
    }
    // This blank line ends the molecule section whether or not variables were written.
    WriteText(file, QStringLiteral("\n"));
    return nullptr;
}

// ---- The file

std::unique_ptr<CError> CConnectionDuvar::WriteKCOM(const char* fileName, bool cartesian,
                                                    const QString& additionalInput, CMolecule* molecule)
{
    // Writes the complete input and returns null on success. A null file name is treated as an
    // empty path, which ends in the open error below.
    const QString path = WIN32::GetShortPathName(QString::fromLocal8Bit(fileName ? fileName : ""), false, false);
    // The input is written aside and replaces the file only when whole.
    QSaveFile target(path);
    // Declared before the JFile inside it, so the file object is destroyed first and the directory
    // can then be removed. Any early return discards both this and the uncommitted target, leaving
    // an existing input file as it was.
    QTemporaryDir scratch;
    JFile file(scratch.filePath(QStringLiteral("input")));
    if (path.isEmpty() || !scratch.isValid() || !target.open(QIODevice::WriteOnly) || !file.open(QIODevice::WriteOnly))
        return KcomWriteError(QStringLiteral("Cannot open file for writing Korvane input:\n\n") + path);

    if (!molecule || !molecule->GetKDDManager())
        return KcomWriteError(QStringLiteral("Missing Molecule, Molgroup, or DuvarDialogData Pointer"));
    if (molecule->GetAtomList()->Count() == 0)
        return KcomWriteError(QStringLiteral("Cannot write requested Korvane input file:  no atoms."));
    // The first molecule's job supplies the route, charge line and trailing sections for all
    // structures. Title and PDB output come from each structure's own data.
    CDuvarDialogData* job = molecule->GetKDDManager()->ActiveData();

    std::vector<CMolecule*> structures{ molecule };
    const bool optimisation = job->m_jobType == 1 || job->m_jobType == 3;
    CMolGroup* group = molecule->Group();
    if (optimisation && (job->m_tsMethod == 2 || job->m_tsMethod == 3)) {
        // The method number is also the number of geometries the group must supply. The group
        // check receives the address of cartesian, so it can change the coordinate form for all of
        // them.
        const int count = job->m_tsMethod;
        if (!group || !group->CheckGeometries(count, &cartesian, nullptr))
            return KcomWriteError(count == 2 ? QStringLiteral("Invalid molecule group for QST2")
                                         : QStringLiteral("Invalid molecule group for QST3"));
        structures.clear();
        // The stored choice counts from 1. With three geometries the guess is moved to the end: a
        // choice of 2 gives the order 0, 2, 1. A choice outside 1 to 3 matches nothing in the
        // loop, and all three stay in group order.
        const int guess = job->m_tsGuessGeometry - 1;
        for (int i = 0; i < count; ++i) {
            if (count == 2 || i != guess)
                structures.push_back(group->MoleculeAt(i));
        }
        if (count == 3 && guess >= 0 && guess < 3)
            structures.push_back(group->MoleculeAt(guess));
    }

    job->SetParentFile(path);
    const QString route = job->Route(true, false);
    if (route.isEmpty())
        return KcomWriteError(QStringLiteral("Cannot write requested Korvane input file:  %1.")
                              .arg(job->RouteFailure().isEmpty() ? QStringLiteral("no route") : job->RouteFailure()));
    WriteLines(file, job->Link0String(false, true));
    WriteLines(file, route);
    WriteText(file, QStringLiteral("\n"));
    // A second form of the route, used only for the keyword tests below; the file has already
    // received the first.
    const QStringList words = RouteWords(job->Route(false, false));
    const QString chargeMult = job->ChargeMultLine();

    for (CMolecule* structure : structures) {
        CKDDManager* manager = structure->GetKDDManager();
        // Pending changes are committed before the active data is fetched, and the cell is aligned
        // before any coordinate is read. Both act on the structure itself, not on a copy.
        manager->Commit();
        if (structure->GetPBCData() && structure->GetPBCData()->LatticeDimension() > 0)
            structure->AlignCellAxes();
        CAtomList* list = structure->GetAtomList();
        if (list->Count() == 0)
            return KcomWriteError(QStringLiteral("Cannot write requested Korvane input file:  no atoms."));
        CDuvarDialogData* own = manager->ActiveData();
        WriteLines(file, own->Title(true, true));
        WriteText(file, QStringLiteral("\n"));
        // No blank line follows, because the atom lines must come directly after charge and
        // multiplicity.
        WriteLines(file, chargeMult);
        // Must run before the coordinates are written, since the flags left here decide which of
        // them become named variables.
        list->ClearUndefinedOptFlags();

        bool structureCartesian = cartesian || AnyWordIs(words, "GEOM=COORD");
        const bool oniom = AnyWordContains(words, "ONIOM");
        const bool bohr = AnyWordIs(words, "UNITS=AU") || AnyWordIs(words, "UNITS=BOHR");
        const bool radians = AnyWordIs(words, "UNITS=RAD");
        const CAtomGroupList& groups = list->GetGroups();
        // Fragment numbers only mean something when they tell atoms apart, so each use needs more
        // than one group. A single group writes no labels.
        const bool counterpoise = job->m_useCounterpoise && groups.CountUsedCounterpoiseGroups(list, true) > 1;
        const bool initialGuess = job->m_guessFragment && groups.CountUsedInitialGuessGroups(list, true) > 1;
        const bool fragment = job->m_writeFragmentData && groups.CountUsedFragments(list) > 1;
        const bool pdb = own->m_writePDBData;
        if (CError* error = WriteDuvarCoords(file, list, structureCartesian, oniom, structure, bohr, radians, pdb,
                                             counterpoise, initialGuess, fragment)) {
            // Takes ownership of the raw pointer, so the error is freed if the caller drops it.
            std::unique_ptr<CError> owned(error);
            owned->SetSource(QLatin1String(KcomWriteSource));
            return owned;
        }
        if (AnyWordContains(words, "CONNECT"))
            WriteConnectivity(file, list);
        if (pdb && list->HasPDBData()) {
            WriteLines(file, list->GetPDBData().SecondaryStructureEngineLines(list).join(QLatin1Char('\n')));
            // Written even when there are no secondary structure lines, so the section is still
            // closed.
            WriteText(file, QStringLiteral("\n"));
        }
        CModRedundant* redundant = structure->GetModRedundant();
        // Gets the same unit flags as the coordinates, so both sections use one set of units.
        if (AnyWordContains(words, "MODREDUNDANT") && redundant)
            redundant->WriteTo(file, bohr, radians);
    }

    // The orbital order the engine is to start from: the active-space order
    // when the selected orbitals make the CAS space, else the occupancy order.
    if (job->m_guessPermute && molecule->HasMOs()) {
        const CMOData* orbitals = molecule->GetMOData();
        if (orbitals->IsPermuted()) {
            const bool activeSpace = job->IsCASSCF() && job->UseSelectedMOsForCAS();
            // A closed-shell set has no separate beta list, and the null in its place is skipped.
            for (const CMOList* list : { orbitals->AlphaList(), orbitals->IsOpenShell() ? orbitals->BetaList() : nullptr }) {
                if (list)
                    WriteLines(file, activeSpace ? list->CIPermutationList() : list->OccupancyPermutationList());
            }
        }
        // Outside the permutation test on purpose of layout: with orbitals present but in their
        // usual order, the section is just this blank line.
        WriteText(file, QStringLiteral("\n"));
    }
    if (job->m_guessType == 5) {
        WriteLines(file, job->InputChkFile());
        WriteText(file, QStringLiteral("\n"));
    }
    // The remaining sections are each closed by a blank line and written only when the job has
    // them. Their sequence here is their sequence in the file.
    if (job->HasSpinSpinAtoms()) {
        WriteLines(file, job->SpinSpinAtomsText());
        WriteText(file, QStringLiteral("\n"));
    }
    if (job->WritesNormalModeSelection()) {
        WriteLines(file, job->NormalModeSelectionText(true, true, true));
        WriteText(file, QStringLiteral("\n"));
    }
    if (job->WritesAnharmonicModeSelection()) {
        WriteLines(file, job->AnharmonicModesText());
        WriteText(file, QStringLiteral("\n"));
    }
    // The caller's text goes last. It gets a final line feed if it lacks one, but no blank line
    // after it.
    WriteLines(file, additionalInput);

    // Closing first makes sure that buffered text is on disk before the file is opened again for
    // reading.
    file.close();
    QFile written(scratch.filePath(QStringLiteral("input")));
    if (!written.open(QIODevice::ReadOnly))
        return KcomWriteError(QStringLiteral("Cannot open file for writing Korvane input:\n\n") + path);
    const QByteArray bytes = written.readAll();
    // The old file is replaced only by the commit, and that is reached only if every byte was
    // accepted.
    if (target.write(bytes) != bytes.size() || !CommitSaveFile(target))
        return KcomWriteError(QStringLiteral("Cannot open file for writing Korvane input:\n\n") + path);
    // Reported only after a successful write. The name counter gives each coordinate its own
    // variable, so two coordinates that shared one in the opened file now have separate names and
    // can move apart.
    const CDuvarResultData* opened = molecule->ResultData() ? molecule->ResultData()->AsDuvarResultData() : nullptr;
    if (opened && !opened->sharedVariables.isEmpty())
        molecule->PostStatusMessage(QStringLiteral("Shared Z-matrix variables %1 written one per coordinate: no "
                                                   "longer kept equal")
                                        .arg(opened->sharedVariables.join(QStringLiteral(", "))),
                                    0);
    return nullptr;
}
