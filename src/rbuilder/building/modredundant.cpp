// The coordinate list itself: lifecycle, queries, list edits and keeping the
// coordinates on their atoms. Text input and output are in
// modredundanttext.cpp.
#include "rbuilder/building/modredundant.h"

#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/trace.h"

#include <QtDebug>
#include <algorithm>

CModRedundant::CModRedundant(CMolecule* molecule, QObject* parent, const QString& name)
    : QObject(parent),
      m_Molecule(molecule)
{
    setObjectName(name);
    if (m_Molecule) {
        // Both signals lead to UpdateAll, which may delete coordinates. A raw pointer obtained
        // from this list must therefore not be kept across a molecule update without checking it
        // with Contains.
        connect(m_Molecule, &CMolecule::signalUpdate, this, &CModRedundant::UpdateAll);
        connect(m_Molecule->GetAtomList(), &CAtomList::TagsChanged, this, &CModRedundant::UpdateAll);
    }
}

CModRedundant::~CModRedundant() = default;

// Compares addresses only and never dereferences coord, so it can be asked about a pointer whose
// coordinate may already be gone.
bool CModRedundant::Contains(const CModCoord* coord) const
{
    return std::any_of(m_Coords.begin(), m_Coords.end(),
                       [coord](const std::unique_ptr<CModCoord>& own) { return own.get() == coord; });
}

bool CModRedundant::IsValidAt(int i) const
{
    CModCoord* coord = CoordAt(i);
    return coord && coord->IsValid();
}

int CModRedundant::ScanCount() const
{
    return int(std::count_if(m_Coords.begin(), m_Coords.end(),
                             [](const std::unique_ptr<CModCoord>& coord) { return coord->IsScan(); }));
}

CModCoord* CModRedundant::ScanAt(int n) const
{
    for (const std::unique_ptr<CModCoord>& coord : m_Coords) {
        // n is counted down only on scans, because the left test short-circuits. With scans at
        // positions 1 and 4, ScanAt(1) returns the one at position 4; a negative or too large n
        // gives null.
        if (coord->IsScan() && n-- == 0)
            return coord.get();
    }
    return nullptr;
}

void CModRedundant::MarkChanged()
{
    m_Changed = true;
    emit ModRedChanged();
}

// A negative position, or one at or past the end, appends. The signal follows the insertion, so
// listeners find the new coordinate in the list.
void CModRedundant::Insert(std::unique_ptr<CModCoord> coord, int position)
{
    if (position < 0 || position >= Count())
        m_Coords.push_back(std::move(coord));
    else
        m_Coords.insert(m_Coords.begin() + position, std::move(coord));
    MarkChanged();
}

// The list keeps ownership of the returned coordinate. ModRedChanged has been emitted by then,
// before the caller can fill it in.
CModCoord* CModRedundant::AddCoord(int position, int numbering)
{
    auto coord = std::make_unique<CModCoord>(m_Molecule, numbering);
    CModCoord* added = coord.get();
    Insert(std::move(coord), position);
    return added;
}

bool CModRedundant::AddNewCoord(const QString& line, int position, int numbering)
{
    bool parsed = false;
    auto coord = std::make_unique<CModCoord>(m_Molecule, line, numbering, &parsed);
    // Parsing comes before insertion, so a rejected line leaves the list untouched and sends no
    // signal.
    if (!parsed)
        return false;
    Insert(std::move(coord), position);
    return true;
}

bool CModRedundant::ValidateString(const QString& line, int numbering) const
{
    bool parsed = false;
    CModCoord probe(m_Molecule, line, numbering, &parsed);
    return parsed;
}

// An index out of range removes the last coordinate rather than none; only an empty list is left
// alone, without a signal.
void CModRedundant::RemoveCoord(int index)
{
    if (m_Coords.empty())
        return;
    if (IsValidIndex(index))
        m_Coords.erase(m_Coords.begin() + index);
    else
        m_Coords.pop_back();
    MarkChanged();
}

void CModRedundant::MoveCoord(int from, int to)
{
    if (!IsValidIndex(from) || !IsValidIndex(to))
        return;
    std::unique_ptr<CModCoord> coord = std::move(m_Coords[size_t(from)]);
    m_Coords.erase(m_Coords.begin() + from);
    // to is the position in the finished list, as the element has been taken out first: moving 0
    // to 2 in A, B, C gives B, C, A. With to at the old last index this inserts at the end.
    m_Coords.insert(m_Coords.begin() + to, std::move(coord));
    MarkChanged();
}

void CModRedundant::Clear()
{
    m_Coords.clear();
    MarkChanged();
}

// Drops each coordinate whose tags can no longer be renumbered. The change is announced even when
// all of them stay, since their tags may have moved.
void CModRedundant::UpdateAll()
{
    for (auto it = m_Coords.begin(); it != m_Coords.end();) {
        if ((*it)->RenumberTags()) {
            ++it;
        } else {
            qCDebug(VelorixTrace, "CModRedundant::UpdateAll() removing invalid coordinate");
            it = m_Coords.erase(it);
        }
    }
    MarkChanged();
}

void CModRedundant::CoordWasChanged()
{
    qCDebug(VelorixTrace, "CoordWasChanged was called");
}

void CModRedundant::ResolveAll()
{
    for (const std::unique_ptr<CModCoord>& coord : m_Coords)
        coord->ResolveAtoms();
    MarkChanged();
}

// const covers only the list itself; the coordinates it points to do change. ModRedChanged is not
// emitted here.
void CModRedundant::SetNumberingAll(int numbering) const
{
    for (const std::unique_ptr<CModCoord>& coord : m_Coords)
        coord->SetNumbering(numbering);
}

void CModRedundant::ConvertUnitsAll(int code)
{
    for (const std::unique_ptr<CModCoord>& coord : m_Coords)
        coord->ConvertUnits(code);
}

// Validity is judged under the given numbering. Afterwards the remaining coordinates are in tag
// numbering, whatever they used before.
void CModRedundant::RemoveInvalid(int numbering)
{
    SetNumberingAll(numbering);
    const auto firstInvalid = std::remove_if(m_Coords.begin(), m_Coords.end(),
                                             [](const std::unique_ptr<CModCoord>& coord) { return !coord->IsValid(); });
    // Must be worked out before the erase, which invalidates firstInvalid.
    const bool removed = firstInvalid != m_Coords.end();
    m_Coords.erase(firstInvalid, m_Coords.end());
    if (removed)
        MarkChanged();
    SetNumberingAll(CModCoord::TagNumbering);
}

// True for an empty list. Like RemoveInvalid, it leaves the coordinates in tag numbering, so it is
// not a pure query.
bool CModRedundant::AllValid(int numbering)
{
    SetNumberingAll(numbering);
    const bool valid = std::all_of(m_Coords.begin(), m_Coords.end(),
                                   [](const std::unique_ptr<CModCoord>& coord) { return coord->IsValid(); });
    SetNumberingAll(CModCoord::TagNumbering);
    return valid;
}

void CopyMCoordAll(const CModRedundant* source, CModRedundant* target)
{
    // Clearing a list into itself would lose it.
    if (!source || !target || source == target)
        return;
    if (source->Molecule() != target->Molecule())
        qCDebug(VelorixTrace, "CopyMCoordAll detected mismatch in molecule specifications.");
    target->Clear();
    // Position -1 appends, which keeps the order of the source. Clear and each AddCoord signal
    // separately, so copying three coordinates makes the target emit ModRedChanged at least four
    // times.
    for (int i = 0; i < source->Count(); ++i)
        target->AddCoord(-1, CModCoord::TagNumbering)->CopyFrom(*source->CoordAt(i));
}

CModRedundant* CopyModRedundant(const CModRedundant* source)
{
    if (!source)
        return nullptr;
    // The source's molecule becomes the parent and deletes the copy with itself. Without a
    // molecule there is no parent, and the caller has to delete it.
    auto* copy = new CModRedundant(source->Molecule(), source->Molecule(), QStringLiteral("copymodcoord"));
    CopyMCoordAll(source, copy);
    return copy;
}
