// Spectra blocks of an engine log: excited states with their oscillator
// strengths, the rotatory strengths of the same states, and the NMR
// shielding blocks.
#include "io/engine/connectionklog.h"

#include "io/results/duvarresultdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/element.h"
#include "utils/text/stringutil.h"

#include <QStringList>

#include <array>
#include <cstdio>
#include <functional>

namespace {

// Both passes of Parse_Duvar_UV_VIS stop on this test, so the pass that counts states and the pass
// that fills rows cover the same lines. A stop text added to only one of them would leave rows
// unfilled or states beyond the table.
bool EndsExcitedStates(const char* line)
{
    return HasText(line, "*****") || HasText(line, "SavETr:");
}

// The numbers of a copy of the line (at most 20).
int ReadLineNumbers(const char* line, double* values)
{
    char copy[CConnection::LineBufferSize];
    std::snprintf(copy, sizeof copy, "%s", line);
    return ReadDoubles(copy, values, 20, 0, nullptr);
}

} // namespace

// Reads the block twice from the marker: the first pass counts the state lines to size the table,
// the second fills its rows. Each return goes back to the marker and one line on, so a caller that
// reads further meets the block's lines again. Without a state line it returns null and leaves the
// record as it was.
CError* CConnectionKLOG::Parse_Duvar_UV_VIS(const JFile::Position& marker)
{
    CDuvarResultData* record = DuvarResultData();
    char line[LineBufferSize];
    bool atEnd = false;
    RestorePosition(marker);
    int count = 0;
    while (ReadLine(LineBufferSize, line, &atEnd) && !EndsExcitedStates(line)) {
        if (HasText(line, "Excited State"))
            ++count;
    }
    if (count == 0) {
        RestorePosition(marker);
        SkipLines(1, true);
        return nullptr;
    }
    // A table that already has this many states is kept, so that values another block stored in
    // it, such as the rotatory strengths, stay beside the ones read here.
    if (!record->UVVisData() || record->UVVisData()->Count() != count)
        record->AllocUVVisData(count);
    CUVVisTable* table = record->UVVisData();

    CError* warning = nullptr;
    RestorePosition(marker);
    while (!warning && ReadLine(LineBufferSize, line, &atEnd) && !EndsExcitedStates(line)) {
        if (!HasText(line, "Excited State"))
            continue;
        int state = 0;
        char label[13] = {};
        double energy = 0.0, wavelength = 0.0, strength = 0.0;
        // %12c takes exactly twelve characters, blanks included, and adds no terminator; the
        // zero-filled 13th character of label supplies it. "Excited State 2:  Singlet-A    4.1000
        // eV 302.40 nm f=0.0123" gives state 2, energy 4.1, wavelength 302.4 and strength 0.0123,
        // which go to row 1.
        if (std::sscanf(line, " Excited State %d: %12c %lf eV %lf nm f=%lf", &state, label, &energy, &wavelength,
                        &strength)
                != 5
            || state < 1 || state > table->Count()) {
            warning = GenWarningMessage(QStringLiteral("Unable to read data item."), true);
            break;
        }
        CUVVisState& row = table->states[std::size_t(state - 1)];
        row.label = QString::fromLatin1(label);
        row.energy = energy;
        row.wavelength = wavelength;
        row.oscillatorStrength = strength;
    }
    // The flags are set only when the whole block has been read, so a table with some rows filled
    // never gets them from here.
    if (!warning)
        table->flags |= CUVVisTable::OscillatorStrengths | CUVVisTable::StateLabels;
    RestorePosition(marker);
    SkipLines(1, true);
    record->hasExcitedStates = warning == nullptr;
    if (warning) {
        record->AllocUVVisData(-1);
        warning->SetSource(QStringLiteral("ConnectionKLOG::Parse_Duvar_UV_VIS()"));
    }
    return warning;
}

// Runs walk twice, once to count the data lines and once to store them, in the same table that
// holds the excited states. No data lines is not an error and gives null; a failure in either pass
// ends in the one warning at the bottom.
CError* CConnectionKLOG::Parse_Duvar_ECD(const JFile::Position& marker)
{
    CDuvarResultData* record = DuvarResultData();
    char line[LineBufferSize];
    bool atEnd = false;
    // Walks the data lines: calls take(state, strength) per line; false when a
    // tensor heading's lines run out or take refuses.
    const auto walk = [&](const std::function<bool(int, double)>& take) {
        // Each walk starts again at the marker, so both passes see the same lines. Three lines are
        // passed over first; if the file ends within them, the walk succeeds without taking
        // anything.
        RestorePosition(marker);
        if (!SkipLines(3, true))
            return true;
        for (;;) {
            // The position ahead of each line is kept so that the line which ends the block can be
            // put back and read again by whatever follows.
            const JFile::Position before = SavePosition();
            if (!ReadLine(LineBufferSize, line, &atEnd))
                return true;
            TrimRight(line);
            if (line[0] == '\0' || HasText(line, "del") || HasText(line, "(Au)") || HasText(line, "Ground to excited")
                || HasText(line, "Excitation energies")) {
                RestorePosition(before);
                return true;
            }
            // The four lines under a tensor heading are passed over here. Left to the test below,
            // a line of theirs without five numbers would end the walk before the remaining
            // states.
            if (HasText(line, "Total R(velocity) tensor for State=")
                || HasText(line, "R(velocity) tensor in inp. orien. for State=")) {
                if (!SkipLines(4, true))
                    return false;
                continue;
            }
            int state = 0;
            double values[4];
            // A data line is the state number and four values, of which only the last is used: "1
            // 0.10 0.20 0.30 -12.5" passes state 1 and strength -12.5 to take. A line with fewer
            // numbers ends the block and is no error.
            if (std::sscanf(line, "%d %lf %lf %lf %lf", &state, &values[0], &values[1], &values[2], &values[3]) != 5) {
                RestorePosition(before);
                return true;
            }
            if (!take(state, values[3]))
                return false;
        }
    };
    int count = 0;
    bool ok = walk([&count](int, double) {
        ++count;
        return true;
    });
    if (ok && count == 0)
        return nullptr;
    if (ok) {
        if (!record->UVVisData() || record->UVVisData()->Count() != count)
            record->AllocUVVisData(count);
        CUVVisTable* table = record->UVVisData();
        // The table has one row per data line, so the states must be numbered within 1 to count.
        // Three lines numbered 1, 2 and 4 are refused at the 4, as there is no such row.
        ok = walk([table](int state, double strength) {
            if (state < 1 || state > table->Count())
                return false;
            table->states[std::size_t(state - 1)].rotatoryStrength = strength;
            return true;
        });
        if (ok)
            table->flags |= CUVVisTable::RotatoryStrengths;
    }
    if (ok)
        return nullptr;
    CError* warning = GenWarningMessage(QStringLiteral("Unable to read data item."), true);
    warning->SetSource(QStringLiteral("ConnectionKLOG::Parse_Duvar_ECD()"));
    record->AllocUVVisData(-1);
    return warning;
}

// Reads line by line with two switches: inBlock is on below a shielding heading, atomOpen from an
// atom's line until its tensor is stored. Each shielding heading starts a new data set, and r
// counts the atoms met in it.
CError* CConnectionKLOG::Read_Duvar_NMR(const JFile::Position& marker)
{
    CDuvarResultData* record = DuvarResultData();
    CAtomList* list = record->atomList.get();
    const auto warn = [&](const QString& text) {
        CError* warning = GenWarningMessage(text, true);
        warning->SetSource(QStringLiteral("CConnectionKLOG::Read_Duvar_NMR()"));
        // A failure drops all data sets of the record, including those completed before the bad
        // line.
        record->hasNMRData = false;
        record->nmrData.reset();
        return warning;
    };
    if (!list || list->Count() == 0)
        return warn(QStringLiteral("Uninitialized Geometry"));
    // The blocks are matched against the real atoms only. With the list C, dummy, H, the hydrogen
    // is expected as atom 2, not 3.
    std::vector<const CAtom*> real;
    for (int i = 0; i < list->Count(); ++i) {
        if (list->AtomAt(i)->AtomicNumber() != DummyAtomElement)
            real.push_back(list->AtomAt(i));
    }
    if (!record->nmrData)
        record->nmrData = std::make_unique<NmrData>();

    char line[LineBufferSize];
    bool atEnd = false;
    RestorePosition(marker);
    bool inBlock = false;
    bool atomOpen = false;
    bool eigenvaluesRead = false;
    NmrDataSet* set = nullptr;
    int r = 0;
    QString method;
    std::array<double, 3> eigenvalues{};
    while (ReadLine(LineBufferSize, line, &atEnd)) {
        if (HasText(line, "End of Minotr") || HasText(line, "***************"))
            break;
        if (HasText(line, "Current density") || HasText(line, "G' tensor")) {
            inBlock = atomOpen = false;
            continue;
        }
        // An isotropic line closes the atom before it. Inside a block the atom test below opens
        // the next one; elsewhere nothing is open, so eigenvalues found there are not stored under
        // the last atom.
        if (HasText(line, "Isotropic"))
            atomOpen = false;
        if (HasText(line, "Magnetic properties")) {
            QString text = QString::fromLatin1(line);
            const int open = text.indexOf(QLatin1Char('('));
            text = open >= 0 ? text.mid(open + 1) : QString();
            const int close = text.lastIndexOf(QLatin1Char(')'));
            method = close >= 0 ? text.left(close) : text;
            inBlock = atomOpen = false;
            continue;
        }
        if (HasText(line, "Magnetic shielding") && !HasText(line, "Diamagnetic") && !HasText(line, "Paramagnetic")) {
            TrimRight(line);
            QString text = QString::fromLatin1(line);
            // Text ahead of "Magnetic" names the method, cut after the last "g": "SCF GIAO
            // Magnetic shielding tensor (ppm):" gives "SCF GIAO Magnetic shielding". With nothing
            // ahead of it, the method from the last "Magnetic properties" line or earlier heading
            // stays.
            if (!text.left(text.indexOf(QLatin1String("Magnetic"))).trimmed().isEmpty())
                method = text.left(text.lastIndexOf(QLatin1Char('g')) + 1).trimmed();
            record->nmrData->push_back(std::make_unique<NmrDataSet>(int(real.size()), method));
            set = record->nmrData->back().get();
            inBlock = true;
            atomOpen = false;
            r = 0;
            continue;
        }
        double values[20];
        // An atom's line starts with its number; the tensor lines under it
        // ("XX= ... YX= ... ZX= ...") hold three numbers as well.
        if (inBlock && StartsWithInteger(line) && ReadLineNumbers(line, values) == 3 && !HasText(line, "Eigenvalues:")) {
            ++r;
            const QStringList words = QString::fromLatin1(line).simplified().split(QLatin1Char(' '));
            // The range test must come first, since real is indexed after it. "2 H Isotropic =
            // 30.1 Anisotropy = 5.2" passes only as the second atom of the block and only if the
            // second real atom is H; values[1], here 30.1, is then its isotropic shielding.
            if (r > int(real.size()) || values[0] != double(r) || words.size() < 2
                || words[1] != QLatin1String(ElementRecord(real[std::size_t(r - 1)]->AtomicNumber()).symbol))
                return warn(QStringLiteral("Error reading NMR real atom %1 data").arg(r));
            NmrAtomData& entry = set->atoms[std::size_t(r)];
            entry.atomicNumber = real[std::size_t(r - 1)]->AtomicNumber();
            entry.atomNumber = r;
            entry.isotropic = values[1];
            eigenvaluesRead = false;
            atomOpen = true;
            continue;
        }
        if (!atomOpen)
            continue;
        if (HasText(line, "Eigenvalues:")) {
            if (ReadLineNumbers(line, values) < 3)
                return warn(QStringLiteral("Error reading NMR eigenvalue data"));
            eigenvalues = { values[0], values[1], values[2] };
            eigenvaluesRead = true;
        } else if (eigenvaluesRead && HasText(line, "Eigenvectors:")) {
            // Eigenvectors count only after eigenvalues of the same atom, since each atom's line
            // clears eigenvaluesRead. Slots of atoms and tensors are numbered by r, from 1.
            NmrTensor& tensor = set->tensors[std::size_t(r)];
            tensor.eigenvalues = eigenvalues;
            for (std::size_t j = 0; j < 3; ++j) {
                const QByteArray component = QStringLiteral("(%1)").arg(j + 1).toLatin1();
                if (!ReadLine(LineBufferSize, line, &atEnd))
                    return warn(QStringLiteral("Error reading NMR tensor data"));
                const int n = ReadLineNumbers(line, values);
                if (!(n == 3 || (HasText(line, component.constData()) && n >= 3)))
                    return warn(QStringLiteral("Error reading NMR tensor data"));
                // Line j holds one component of all three vectors, hence the swapped indices: the
                // second number of the first line goes to eigenvectors[1][0].
                for (std::size_t k = 0; k < 3; ++k)
                    tensor.eigenvectors[k][j] = values[k];
            }
            // The atom points into the tensors of its own data set, so that container must not be
            // resized afterwards. The link is made only once all three lines have been read.
            set->atoms[std::size_t(r)].tensor = &tensor;
            atomOpen = false;
        }
    }
    // Without a shielding heading r is still 0, so a marker that leads to no data is reported here
    // too, as long as there are real atoms.
    if (r != int(real.size()))
        return warn(QStringLiteral("Error reading NMR. Incomplete data."));
    record->hasNMRData = true;
    return nullptr;
}
