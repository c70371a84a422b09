#include "rbuilder/building/fragmentfile.h"

#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/bondcollector.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/building/internalcoord.h"
#include "utils/text/stringutil.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <algorithm>
#include <cmath>

namespace {

// Reads one line of at most CFragmentFile::LineLimit characters; the rest of a
// longer line is read and dropped so that it never becomes a line of its own.
// False at the end of the input.
bool ReadLimitedLine(QIODevice& device, QByteArray& line)
{
    if (device.atEnd())
        return false;
    line = device.readLine(CFragmentFile::LineLimit + 2);
    if (!line.endsWith('\n')) {
        QByteArray rest;
        do {
            rest = device.readLine(4096);
        } while (!rest.isEmpty() && !rest.endsWith('\n'));
    }
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    line.truncate(CFragmentFile::LineLimit);
    return true;
}

// Reads count integers as "%d%d..." would: each after optional blanks, the
// rest of the line ignored. False when one of them does not parse.
bool ScanInts(const QByteArray& line, int* values, int count)
{
    const char* p = line.constData();
    for (int i = 0; i < count; ++i) {
        p = ScanInt(p, &values[i]);
        if (!p)
            return false;
    }
    return true;
}

} // namespace

int CFragmentFile::MapElement(int fileElement, int substituteElement)
{
    if (fileElement <= -1 && fileElement >= -4)
        return 111 - fileElement;
    if (fileElement == 0 && substituteElement != 0)
        return substituteElement;
    return fileElement;
}

int CFragmentFile::MapBondType(int fileType)
{
    // The weak double, triple and aromatic types (6 to 8) are written as they
    // are, so they read back as themselves rather than as no bond.
    return (fileType >= CBond::Single && fileType <= CBond::WeakAromatic) ? fileType : CBond::NoBond;
}

void CFragmentFile::Clear()
{
    m_Atoms.clear();
    m_Bonds.clear();
    m_ZMatrixRows.clear();
    m_NamesHotAtom = false;
    m_SubstitutedElement = false;
}

CFragmentFile::Status CFragmentFile::Load(const QString& fileName, int substituteElement)
{
    Clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return OpenFailed;
    return Parse(file, substituteElement);
}

CFragmentFile::Status CFragmentFile::Parse(QIODevice& device, int substituteElement)
{
    Clear();
    QByteArray line;
    int atomCount = 0;
    if (!ReadLimitedLine(device, line) || !ReadLimitedLine(device, line) || !ScanInts(line, &atomCount, 1)
        || atomCount < 0)
        return ReadFailed;
    for (int i = 0; i < atomCount; ++i) {
        if (!ReadLimitedLine(device, line) || !ParseAtomLine(line, substituteElement)) {
            Clear();
            return ReadFailed;
        }
    }

    int bondCount = 0;
    if (!ReadLimitedLine(device, line) || !ScanInts(line, &bondCount, 1) || bondCount < 0) {
        Clear();
        return ReadFailed;
    }
    for (int i = 0; i < bondCount; ++i) {
        if (!ReadLimitedLine(device, line) || !ParseBondLine(line)) {
            Clear();
            return ReadFailed;
        }
    }

    // The Z-matrix section is optional and never an error.
    if (ReadLimitedLine(device, line) && line.trimmed().startsWith("Z-Matrix")) {
        for (int k = 1; k <= atomCount && ReadLimitedLine(device, line); ++k)
            ParseZMatrixLine(line, k);
    }
    return Read;
}

bool CFragmentFile::ParseAtomLine(const QByteArray& line, int substituteElement)
{
    int element = 0;
    Atom atom;
    const char* p = ScanInt(line.constData(), &element);
    for (int i = 0; p && i < 3; ++i) {
        p = ScanDouble(p, &atom.position[i]);
        // A coordinate too large for a double reads as infinite; an atom
        // there would spoil every distance and placement around it.
        if (p && !std::isfinite(atom.position[i]))
            p = nullptr;
    }
    if (!p)
        return false;
    atom.element = MapElement(element, substituteElement);
    // A number that names no element of the table (nor an open valence) is
    // a damaged line, not an atom.
    if (atom.element < 0 || atom.element >= ElementTableSize)
        return false;
    if (element == 0 && substituteElement != 0)
        m_SubstitutedElement = true;
    atom.hot = line.toLower().contains("hot");
    if (atom.hot)
        m_NamesHotAtom = true;
    m_Atoms.push_back(atom);
    return true;
}

bool CFragmentFile::ParseBondLine(const QByteArray& line)
{
    int values[3];
    if (!ScanInts(line, values, 3))
        return false;
    // A bond to an atom the file does not have would name no atom, and one
    // from an atom to itself would make it its own neighbour.
    const int atomCount = int(m_Atoms.size());
    if (values[0] < 1 || values[0] > atomCount || values[1] < 1 || values[1] > atomCount || values[0] == values[1])
        return false;
    Bond bond;
    bond.first = values[0];
    bond.second = values[1];
    bond.type = MapBondType(values[2]);
    m_Bonds.push_back(bond);
    return true;
}

void CFragmentFile::ParseZMatrixLine(const QByteArray& line, int atomNumber)
{
    const int count = std::min(atomNumber, 4);
    int values[4] = { 0, 0, 0, 0 };
    if (!ScanInts(line, values, count) || values[0] != atomNumber)
        return;
    const int atomCount = int(m_Atoms.size());
    ZMatrixRow row;
    row.atom = atomNumber;
    for (int i = 1; i < count; ++i) {
        if (values[i] < 1 || values[i] > atomCount)
            return;
        row.references[i - 1] = values[i];
    }
    m_ZMatrixRows.push_back(row);
}

void CFragmentFile::BuildAtoms(CAtomList& list, const BRUtil_UniqueID& hotClient) const
{
    for (const Atom& read : m_Atoms) {
        auto atom = std::make_unique<CAtom>(read.element, read.position[0], read.position[1], read.position[2]);
        if (read.hot) {
            atom->SetFlag(CAtom::HotAtomFlag, true);
            CAtomMarkMap marks = atom->GetMarks();
            marks.SetHotAtom(true, hotClient);
            atom->SetMarks(marks);
        }
        list.AddAtom(atom.release(), true, false);
    }
    // Each atom's bonds are gathered and stored once: copying the list back
    // for every bond line would cost the square of the bonds of an atom.
    CBondCollector bonds;
    for (const Bond& bond : m_Bonds) {
        CAtom* first = list.AtomByTag(bond.first);
        CAtom* second = list.AtomByTag(bond.second);
        bonds.AddBond(first, second, bond.type, 0);
        bonds.AddBond(second, first, bond.type, 0);
    }
    bonds.Store();
    for (const ZMatrixRow& read : m_ZMatrixRows) {
        CAtom* atom = list.AtomByTag(read.atom);
        CInternalCoord row = atom->GetInternalCoord();
        row.m_Atom = atom;
        row.m_NA = list.AtomByTag(read.references[0]);
        row.m_NB = list.AtomByTag(read.references[1]);
        row.m_NC = list.AtomByTag(read.references[2]);
        row.UpdateFromGeometry();
        atom->SetInternalCoord(row);
    }
}
