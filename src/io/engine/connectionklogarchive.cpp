// Archive entries of an engine log (the compact job record after each job
// step) and the turning of their dipole derivatives into the orientation of
// the record's atoms.
#include "io/engine/connectionklog.h"

#include "dialogs/setup/duvardialogdata.h"
#include "io/results/duvarresultdata.h"
#include "platform/memoryfile.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "utils/core/trace.h"
#include "utils/math/eigenvalues.h"
#include "utils/math/mathutil.h"
#include "utils/text/stringutil.h"

#include <QtDebug>

#include <array>
#include <cmath>
#include <cstring>

namespace {

// Reads the compact archive entry of a log into record data and rotates the dipole derivatives
// found there into the axes of the atoms. Parse_BINK goes through the entry strictly from front to
// back with ReadArchiveField, since a field's meaning follows from its place until the key=value
// part begins. Job-wide texts go into the first record and results into the current one, though a
// list of energies may spread over the records. The derivatives are stored with the atom positions
// they belong to. Orient_Dipole_Derivative runs after that, fitting those positions onto the
// present ones with GetRotMat.
constexpr int FieldSize = 2048;
constexpr double AtomicUnitsToDebye = 2.5418;

} // namespace

int CConnectionKLOG::ReadArchiveField(int size, char* buffer, const char* pattern, char stop)
{
    JFile* file = File();
    const int patternLength = int(std::strlen(pattern));
    int length = 0;
    buffer[0] = '\0';
    for (;;) {
        int c = file->getch();
        // A line end and the blank after it are the engine's wrapping.
        while (c == '\n') {
            // The loop covers line ends that follow one another. Just one blank is dropped after a
            // line end, so a second blank belongs to the field.
            c = file->getch();
            if (c == ' ')
                c = file->getch();
        }
        if (c < 0)
            return 0;
        // Other control characters, such as a carriage return, drop out of the field without
        // ending it.
        if (c < 32 || c == 127)
            continue;
        if (stop && c == stop)
            return 2;
        // The pattern is stored before it is recognised and needs room as well: in 2048 bytes a
        // field can have 2046 characters before a single separator and 2045 before a doubled one.
        // A longer field gives 0, like the end of the file, instead of being cut short unnoticed.
        if (length >= size - 1)
            return 0;
        buffer[length++] = char(c);
        buffer[length] = '\0';
        if (length >= patternLength && std::memcmp(buffer + length - patternLength, pattern, std::size_t(patternLength)) == 0) {
            buffer[length - patternLength] = '\0';
            return 1;
        }
    }
}

// Works in a fixed order: six leading fields, further fields up to an empty one, route, title,
// charge and multiplicity, geometry, key=value fields and, if NImag= was among them, a triangle of
// values and the forces. A failure ends the reading with a warning, and what was stored before it
// stays in the records.
CError* CConnectionKLOG::Parse_BINK(const LogPartition& partition)
{
    CDuvarResultData* first = m_Records.front()->AsDuvarResultData();
    CDuvarResultData* record = DuvarResultData();
    char line[LineBufferSize];
    bool atEnd = false;
    RestorePosition(partition.start);
    ReadLine(LineBufferSize, line, &atEnd);
    // Each entry says its own separator, whatever the last one used.
    const char separator = IsArchiveStart(line, '\\') ? '\\' : '|';
    RestorePosition(partition.start);
    const char single[2] = { separator, '\0' };
    const char twice[3] = { separator, separator, '\0' };
    char field[FieldSize];
    CError* warning = nullptr;
    const auto warn = [&](const QString& text) {
        warning = GenWarningMessage(text, true);
        warning->SetSource(QStringLiteral("ConnectionKLOG::Parse_BINK()"));
        return warning;
    };
    const auto failed = [&]() { return warn(QStringLiteral("Failure reading archive entry.")); };

    for (int i = 1; i <= 5; ++i) {
        if (ReadArchiveField(FieldSize, field, single) != 1)
            return failed();
        if (i == 4) {
            StrToUpper(field);
            first->jobType = DuvarJobTypeFromText(field);
        } else if (i == 5) {
            first->method = QString::fromLatin1(field);
        }
    }
    if (ReadArchiveField(FieldSize, field, single) != 1)
        return failed();
    first->basisSet = QString::fromLatin1(field);
    // Two separators in a row read as an empty field: a\b\\c gives "a", "b" and "", which ends the
    // header and leaves the position at c.
    do {
        if (ReadArchiveField(FieldSize, field, single) != 1)
            return failed();
    } while (field[0] != '\0');

    // Route and title end at a doubled separator, so a single one inside them stays part of the
    // text.
    if (ReadArchiveField(FieldSize, field, twice) != 1)
        return warn(QStringLiteral("Route card too long or missing."));
    first->route = QString::fromLatin1(field);
    NormalizeKeywords(first->route);
    if (ReadArchiveField(FieldSize, field, twice) != 1)
        return warn(QStringLiteral("Title too long or missing."));
    first->title = QString::fromLatin1(field);

    if (ReadArchiveField(FieldSize, field, single) != 1)
        return failed();
    // The comma becomes a blank so that the two integers stand apart: "0,1" turns into "0 1",
    // charge 0 and multiplicity 1.
    ReplaceCharOutsideQuotes(field, ',', ' ', 0);
    first->chargeAndMultiplicity = QString::fromLatin1(field);
    int chargeAndMultiplicity[2];
    if (ReadInts(field, &chargeAndMultiplicity[0], 1, 0) != 1 || ReadInts(field, &chargeAndMultiplicity[1], 1, 1) != 1)
        return failed();

    // The molecule's geometry section, one field a line, fed to the input-line
    // reader from memory.
    QByteArray geometrySection;
    JFile::Position versionField;
    for (;;) {
        // Saved before the field is read, because the end of the geometry shows only once the
        // Version= field has been consumed. Going back to this position lets the key=value loop
        // read that field from its start. Empty fields become blank lines, which keeps the section
        // breaks for the input-line reader.
        versionField = SavePosition();
        if (ReadArchiveField(FieldSize, field, single) != 1)
            return failed();
        if (std::strstr(field, "Version="))
            break;
        geometrySection += field;
        geometrySection += '\n';
    }
    geometrySection += '\n';
    {
        CMemoryFile memory(geometrySection);
        auto nested = std::make_unique<JFile>(memory.Path());
        if (!memory.IsValid() || !nested->open(QIODevice::ReadOnly))
            return warn(QStringLiteral("Failure processing archive atomic data"));
        const int errorsBefore = m_Errors.Count();
        // The coordinate reader works on m_File, so the log is exchanged for the geometry text and
        // has to be swapped back whatever happens. Failures are therefore kept in a string: a
        // return between the two swaps would destroy the log's file object along with nested and
        // leave m_File on memory that is gone.
        m_File.swap(nested);
        QString failure;
        if (StoreDuvarSymbols()) {
            failure = QStringLiteral("Failure processing archive atomic data");
        } else {
            RestorePosition(JFile::Position{ 0, 1, 1 });
            if (ReadDuvarCoordinates(KCOM, true, false, false)) {
                failure = QStringLiteral("Failure reading archive atomic data");
            } else if (record->atomList && record->atomList->CoordinateSource() == 5
                       && record->atomList->InternalToCartesian(true, 0, -1)) {
                failure = QStringLiteral("Failure computing archive atomic data");
            }
        }
        m_File.swap(nested);
        // The nested reader's own messages name lines of the geometry section,
        // not of the log: the entry's one warning stands for them.
        m_Errors.RemoveFrom(errorsBefore);
        RestorePosition(versionField);
        if (!failure.isEmpty())
            return warn(failure);
    }
    RestorePosition(versionField);

    // key=value fields, one comma-separated value at a time.
    bool nImag = false;
    // Tells whether the last value was closed by the separator and not by a comma. An empty field
    // ends the section only after such a close, as in NImag=0\\, whereas an empty value after a
    // comma, as in a,\, does not.
    bool fieldEnded = true;
    for (;;) {
        const int end = ReadArchiveField(FieldSize, field, ",", separator);
        if (end == 0)
            return failed();
        if (field[0] == '\0' && end == 2 && fieldEnded)
            break;
        fieldEnded = end == 2;
        // Fetches a further value of the same key. It refuses once the separator has been met, so
        // a list that is too short cannot swallow the start of the next key. It also keeps
        // fieldEnded right for the outer loop.
        const auto nextValue = [&](double* value) {
            if (fieldEnded)
                return false;
            const int result = ReadArchiveField(FieldSize, field, ",", separator);
            fieldEnded = result == 2;
            return result != 0 && ScanDouble(field, value) != nullptr;
        };
        if (const char* hf = std::strstr(field, "HF=")) {
            double value = 0.0;
            if (!ScanDouble(hf + 3, &value))
                return failed();
            // For this job type the list holds one energy per record, in record order. A short
            // list leaves the remaining records as they were: with HF=-1.1,-1.2 and three records,
            // the third keeps its energy.
            if (first->jobType == 10) {
                for (std::size_t i = 0; i < m_Records.size(); ++i) {
                    if (i > 0 && !nextValue(&value))
                        break;
                    if (CDuvarResultData* target = m_Records[i] ? m_Records[i]->AsDuvarResultData() : nullptr)
                        target->energy = value;
                }
            } else {
                record->energy = value;
            }
        } else if (std::strstr(field, "PG=")) {
            // The field was cut at the first comma, so PG=C02V [C2(O1),SGV(H2)] arrives as
            // "PG=C02V [C2(O1)" and becomes "C02V". The rest comes in the next round and matches
            // no key.
            QString text = QString::fromLatin1(std::strstr(field, "PG=") + 3).trimmed();
            const int bracket = text.indexOf(QLatin1Char('['), 1);
            if (bracket > 0)
                text.truncate(bracket);
            record->pointGroup = text.trimmed();
        } else if (const char* dipole = std::strstr(field, "Dipole=")) {
            double xyz[3] = { 0.0, 0.0, 0.0 };
            if (!ScanDouble(dipole + 7, &xyz[0]) || !nextValue(&xyz[1]) || !nextValue(&xyz[2]))
                return failed();
            for (std::size_t c = 0; c < 3; ++c)
                record->dipole[c] = xyz[c] * AtomicUnitsToDebye;
            record->dipoleMagnitude = std::sqrt(record->dipole[0] * record->dipole[0]
                                                + record->dipole[1] * record->dipole[1]
                                                + record->dipole[2] * record->dipole[2]);
        } else if (const char* derivative = std::strstr(field, "DipoleDeriv=")) {
            CAtomList* list = record->atomList.get();
            const int atoms = list ? list->Count() : 0;
            if (atoms == 0 || !VibrationSetsFit(1, atoms))
                return failed();
            if (!record->VibData(0))
                record->ResetVibData(atoms, 1);
            CVibData* set = record->VibData(0);
            if (set->numAtoms != atoms)
                return failed();
            const int real = list->AtomCount(true);
            double value = 0.0;
            if (!ScanDouble(derivative + 12, &value))
                return failed();
            for (int a = 0; a < real; ++a) {
                for (int v = 0; v < 9; ++v) {
                    if ((a > 0 || v > 0) && !nextValue(&value))
                        return failed();
                    // The nine values of an atom are stored transposed: value v goes to row v % 3,
                    // column v / 3, so v = 1 lands in slot 3 and v = 5 in slot 7.
                    // Orient_Dipole_Derivative relies on this when it takes slot 3 * p + q as row
                    // p, column q.
                    set->dipoleDerivatives[std::size_t(3 * (v % 3) + v / 3)][std::size_t(a)] = value;
                }
            }
            // Index a leaves out atoms of number 110, so numbers, positions and masses share the
            // slots of the tensors. The positions are copied because the atoms may get other axes
            // later, and the rotation needs those the derivatives were written in.
            for (int i = 0, a = 0; i < atoms; ++i) {
                const CAtom* atom = list->AtomAt(i);
                if (atom->AtomicNumber() == 110)
                    continue;
                set->atomicNumbers[std::size_t(a)] = atom->AtomicNumber();
                const double* p = atom->Position();
                set->referenceCoordinates[std::size_t(a)] = { p[0], p[1], p[2] };
                set->masses[std::size_t(a)] = atom->massData.GetMass(0, false, true);
                ++a;
            }
            set->flags |= CVibData::DipoleDerivatives;
        } else if (std::strstr(field, "NImag=")) {
            nImag = true;
        }
    }

    if (nImag) {
        const qint64 n = record->atomList ? record->atomList->AtomCount(true) : 0;
        // A triangle with its diagonal for 3n rows: three atoms give 9 * 10 / 2 = 45 values. They
        // are read merely to reach the forces behind them. The 64-bit type keeps the product from
        // overflowing for large molecules.
        const qint64 triangle = 3 * n * (3 * n + 1) / 2;
        int end = 1;
        for (qint64 i = 0; i < triangle; ++i) {
            if ((end = ReadArchiveField(FieldSize, field, ",", separator)) == 0)
                return failed();
        }
        // The field of the triangle ends with its last value.
        if (end != 2 && ReadArchiveField(FieldSize, field, single) != 1)
            return failed();
        double sum = 0.0;
        for (qint64 i = 0; i < 3 * n; ++i) {
            double value = 0.0;
            end = ReadArchiveField(FieldSize, field, ",", separator);
            // Current engines put the forces after a double separator: an
            // empty field comes first.
            if (i == 0 && end == 2 && field[0] == '\0')
                end = ReadArchiveField(FieldSize, field, ",", separator);
            if (end == 0 || !ScanDouble(field, &value))
                return failed();
            sum += value * value;
        }
        // The mean is taken over the 3n components, not over the atoms: nine components of 0.001
        // give 0.001.
        if (n > 0)
            record->rmsGradientNorm = std::sqrt(sum / double(3 * n));
    }
    return nullptr;
}

// A poor fit returns false with r filled, but a failed diagonalization returns false with r
// untouched. A quaternion describes proper rotations alone, so a chiral set cannot be brought onto
// its mirror image. With n = 0 the result is the identity and true.
bool GetRotMat(int n, const std::array<double, 3>* a, const std::array<double, 3>* b, double r[3][3])
{
    // The rotation of least squares (Horn's quaternion form): the quaternion
    // is the eigenvector of the largest eigenvalue of a 4x4 matrix made from
    // the correlation of the two sets. Exact rotations come back exactly,
    // whatever their angle.
    double s[3][3] = {};
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < 3; ++j) {
            for (int k = 0; k < 3; ++k)
                s[j][k] += a[i][std::size_t(j)] * b[i][std::size_t(k)];
        }
    }
    double m[4][4] = {
        { s[0][0] + s[1][1] + s[2][2], s[1][2] - s[2][1], s[2][0] - s[0][2], s[0][1] - s[1][0] },
        { s[1][2] - s[2][1], s[0][0] - s[1][1] - s[2][2], s[0][1] + s[1][0], s[2][0] + s[0][2] },
        { s[2][0] - s[0][2], s[0][1] + s[1][0], -s[0][0] + s[1][1] - s[2][2], s[1][2] + s[2][1] },
        { s[0][1] - s[1][0], s[2][0] + s[0][2], s[1][2] + s[2][1], -s[0][0] - s[1][1] + s[2][2] },
    };
    double* rows[4] = { m[0], m[1], m[2], m[3] };
    double eigenvalues[4];
    double w = 1.0, x = 0.0, y = 0.0, z = 0.0;
    if (n > 0 && JacobiDiagonalize(4, rows, eigenvalues, 1e-14, 2) >= 0) {
        // The fit depends on column 0 holding the vector of the largest eigenvalue. Its sign does
        // not matter, because the matrix below uses products of two components. For w = z = 0.7071
        // and x = y = 0, row 1, column 0 becomes 2 * w * z = 1, which turns the x axis onto y.
        w = m[0][0];
        x = m[1][0];
        y = m[2][0];
        z = m[3][0];
        const double norm = std::sqrt(w * w + x * x + y * y + z * z);
        if (norm > 0.0) {
            w /= norm;
            x /= norm;
            y /= norm;
            z /= norm;
        } else {
            w = 1.0;
        }
    } else if (n > 0) {
        return false;
    }
    const double rotation[3][3] = {
        { 1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y) },
        { 2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x) },
        { 2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y) },
    };
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < 3; ++j) {
            const double mapped = rotation[j][0] * a[i][0] + rotation[j][1] * a[i][1] + rotation[j][2] * a[i][2];
            const double d = mapped - b[i][std::size_t(j)];
            sum += d * d;
        }
    }
    for (int j = 0; j < 3; ++j) {
        for (int k = 0; k < 3; ++k)
            r[j][k] = rotation[j][k];
    }
    // The deviation is per coordinate: with three atoms and a single coordinate off by 0.0027 it
    // is sqrt(0.0027 * 0.0027 / 9) = 0.0009, which still passes.
    const double rms = n > 0 ? std::sqrt(sum / (3.0 * n)) : 0.0;
    if (rms >= 1e-4)
        qCDebug(VelorixTrace, "GetRotMat:  RMS error: %12.8f", rms);
    return rms < 0.001;
}

// Differing atoms or a linear molecule end the whole run with a warning. A poor fit concerns one
// record: its derivatives stay unrotated, the warning is generated and the loop goes on.
CError* CConnectionKLOG::Orient_Dipole_Derivative()
{
    const auto derivativeSet = [](CResultData* record) -> CVibData* {
        CVibData* set = record ? record->VibData(0) : nullptr;
        return set && (set->flags & CVibData::DipoleDerivatives) ? set : nullptr;
    };
    bool any = false;
    for (CResultData* record : m_Records)
        any = any || derivativeSet(record);
    if (!any)
        return nullptr;
    const auto warn = [this](const char* text) {
        CError* warning = GenWarningMessage(QLatin1String(text), false);
        warning->SetSource(QStringLiteral("CConnectionKLOG::Orient_Dipole_Derivative()"));
        return warning;
    };

    for (CResultData* record : m_Records) {
        CVibData* set = derivativeSet(record);
        if (!set)
            continue;
        // Cleared first, so that the early returns below leave this record without the flag. It is
        // set again after the rotation or after a poor fit.
        set->flags &= ~CVibData::DipoleDerivatives;
        const CAtomList* list = record->atomList.get();
        std::vector<const CAtom*> atoms;
        for (int i = 0; list && i < list->Count(); ++i) {
            if (list->AtomAt(i)->AtomicNumber() != 110)
                atoms.push_back(list->AtomAt(i));
        }
        const int n = int(atoms.size());
        // Tensors and atoms are matched by index alone, so the elements must agree in the same
        // order.
        bool same = n > 0 && n <= set->numAtoms;
        for (int i = 0; same && i < n; ++i)
            same = set->atomicNumbers[std::size_t(i)] == atoms[std::size_t(i)]->AtomicNumber();
        if (!same)
            return warn("Failure detected");
        std::vector<std::array<double, 3>> a(static_cast<std::size_t>(n));
        std::vector<std::array<double, 3>> b(static_cast<std::size_t>(n));
        double centreA[3] = {}, centreB[3] = {};
        double charge = 0.0;
        for (int i = 0; i < n; ++i) {
            // Both sets are centred with the atomic numbers as weights. Equal weights make the two
            // centres correspond, so a mere shift between the sets drops out before GetRotMat,
            // which expects centred positions.
            const double z = atoms[std::size_t(i)]->AtomicNumber();
            a[std::size_t(i)] = set->referenceCoordinates[std::size_t(i)];
            for (std::size_t c = 0; c < 3; ++c) {
                b[std::size_t(i)][c] = atoms[std::size_t(i)]->Position()[c];
                centreA[c] += z * a[std::size_t(i)][c];
                centreB[c] += z * b[std::size_t(i)][c];
            }
            charge += z;
        }
        for (int i = 0; i < n; ++i) {
            for (std::size_t c = 0; c < 3; ++c) {
                a[std::size_t(i)][c] -= charge > 0.0 ? centreA[c] / charge : 0.0;
                b[std::size_t(i)][c] -= charge > 0.0 ? centreB[c] / charge : 0.0;
            }
        }
        // Atoms on one line leave the turn about that line undetermined. Starting from true also
        // sends one or two atoms this way, since the loop begins with the third.
        bool linear = true;
        for (int i = 2; linear && i < n; ++i)
            linear = CMathUtil::AreCollinear(a[0].data(), a[1].data(), a[std::size_t(i)].data(), 3);
        if (linear)
            return warn("Linear Molecule detected.  Unable to orient dipole derivatives");
        double r[3][3];
        if (!GetRotMat(n, a.data(), b.data(), r)) {
            warn("Unable to orient dipole derivatives");
            set->flags |= CVibData::DipoleDerivatives;
            continue;
        }
        for (int i = 0; i < n; ++i) {
            // The tensor is copied because the results overwrite slots that later sums still need.
            // Both indexes are space axes, so the result is R T R-transposed: for a quarter turn
            // about z, r[0][1] is -1 and r[0][0] is 0, and the new xx value is the old yy value.
            double t[3][3];
            for (int p = 0; p < 3; ++p) {
                for (int q = 0; q < 3; ++q)
                    t[p][q] = set->dipoleDerivatives[std::size_t(3 * p + q)][std::size_t(i)];
            }
            for (int p = 0; p < 3; ++p) {
                for (int q = 0; q < 3; ++q) {
                    double value = 0.0;
                    for (int u = 0; u < 3; ++u) {
                        for (int v = 0; v < 3; ++v)
                            value += r[p][u] * t[u][v] * r[q][v];
                    }
                    set->dipoleDerivatives[std::size_t(3 * p + q)][std::size_t(i)] = value;
                }
            }
        }
        set->flags |= CVibData::DipoleDerivatives;
    }
    // Sharing waits until the loop above has dealt with all records. The last record is the one
    // selected when the method returns.
    for (std::size_t i = 0; i < m_Records.size(); ++i) {
        SetCurrentResultData(int(i));
        ShareVibrationSets(0);
    }
    return nullptr;
}
