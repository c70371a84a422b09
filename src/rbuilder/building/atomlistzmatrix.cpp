#include "rbuilder/atoms/atomlist.h"

#include "main/window/appwindow.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/building/earlieratomsline.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/building/nearestearlieratoms.h"
#include "utils/core/error.h"
#include "utils/math/mathutil.h"

#include <cmath>
#include <vector>

namespace {

// References closer than this coincide and give no direction.
constexpr double CoincidenceLimit = 1e-11;
// The angle limit, less the margin, that means no limit at all.
constexpr double OpenAngleLimit = 179.999999;

bool HasRow(const CAtom* atom)
{
    return atom && atom->GetInternalCoord().m_Atom != nullptr;
}

bool AllValuesDefined(const CInternalCoord& row)
{
    return row.m_BondLength != HUGE_VAL && row.m_Angle != HUGE_VAL && row.m_ThirdValue != HUGE_VAL;
}

bool AtomsCollinear(const CAtom* p, const CAtom* q, const CAtom* r)
{
    return CMathUtil::AreCollinear(p->Position(), q->Position(), r->Position(), 3);
}

bool AngleAcceptable(const CAtom* p, const CAtom* q, const CAtom* r, double limit)
{
    const double angle = CMathUtil::AngleDegrees(p->Position(), q->Position(), r->Position(), 3);
    return angle >= 180.0 - limit && angle <= limit;
}

// A row's values from the present positions. A row of a second bond angle
// keeps its meaning: its third value is the angle atom-NA-NC, never a
// dihedral that would later be read as an angle, and its sign names the side
// of the reference plane the atom is on now (the side the conversion puts
// it on), so a mirrored or moved atom does not come back as its mirror image.
bool MeasureRow(CInternalCoord& row)
{
    const bool defined = row.UpdateFromGeometry();
    if (row.m_Kind != 0 && row.m_NA && row.m_NC) {
        const double* atom = row.m_Atom->Position();
        const double* na = row.m_NA->Position();
        row.m_ThirdValue = CMathUtil::AngleDegrees(atom, na, row.m_NC->Position(), 3);
        if (row.m_NB && std::abs(row.m_Kind) == 1) {
            double u1[3];
            double u2[3];
            double n[3];
            double offset[3];
            CMathUtil::VectorSubtract(na, row.m_NC->Position(), u1, 3);
            CMathUtil::VectorSubtract(row.m_NB->Position(), na, u2, 3);
            CMathUtil::CrossProduct(u1, u2, n);
            CMathUtil::VectorSubtract(atom, na, offset, 3);
            // In the plane either side gives the same place.
            const double side = CMathUtil::DotProduct(offset, n, 3);
            if (side > 0.0)
                row.m_Kind = 1;
            else if (side < 0.0)
                row.m_Kind = -1;
        }
    }
    return defined;
}

// A full row whose measured values are defined and whose angles lie within
// the limit.
bool IsGoodRow(const CInternalCoord& row, double limit)
{
    if (!row.m_NA || !row.m_NB || !row.m_NC)
        return false;
    CInternalCoord measured = row;
    return measured.UpdateFromGeometry() && !row.HasBadAngles(limit);
}

// A copy of the atom's bonds in the order in which partners are offered as
// references: shorter bonds, then smaller partner tags, terminal partners
// last.
CBondList ReferenceOrderBonds(const CAtom* atom)
{
    CBondList bonds = atom->GetBondList();
    bonds.SortByLength(true);
    bonds.SortByPartnerTag(true);
    bonds.SortTerminalHydrogens(true);
    return bonds;
}

// The first partner in reference order that is earlier than the atom, not
// excluded, at least the coincidence limit away and accepted by the test.
template <typename Test>
CAtom* FirstBondedCandidate(const CAtom* of, const CAtom* atom, const CAtomPointerList& excluded, Test test)
{
    const CBondList bonds = ReferenceOrderBonds(of);
    for (int i = 0; i < bonds.CountBonds(false); ++i) {
        const CBond* bond = bonds.GetBond(i);
        CAtom* partner = bond->m_SecondAtom;
        if (!partner || excluded.contains(partner) || partner->Tag() >= atom->Tag()
            || bond->Length() < CoincidenceLimit)
            continue;
        if (test(partner))
            return partner;
    }
    return nullptr;
}

// The reference search of one row from the present geometry: NA, then NB,
// then NC, each over the earlier atoms not yet tried with the references
// chosen before it. The row is left with the last references tried.
class ReferenceSearch
{
public:
    ReferenceSearch(const CAtomList& list, CInternalCoord& row, double limit, bool useBonds, bool byDistance)
        : m_List(list)
        , m_Row(row)
        , m_Atom(row.m_Atom)
        , m_Earlier(m_Atom->Tag() - 1)
        , m_Limit(limit)
        , m_UseBonds(useBonds)
        , m_ByDistance(byDistance)
        , m_NearestToAtom(list, m_Atom, m_Atom->Tag() - 2)
    {
    }

    bool Run()
    {
        // On a line every NB candidate of every NA is collinear, and with
        // only the earlier atoms on it every NC candidate of every NA and NB.
        // Knowing that up front spares a pass over all earlier atoms per NA
        // (or per NA and NB), which made the update of a line of atoms cost
        // the cube of its length, and one atom beside a line as much.
        const int last = m_Atom->Tag() - 2;
        m_OnOneLine = EarlierAtomsOnOneLine(m_List, m_Atom, last, true);
        m_EarlierOnOneLine = !m_OnOneLine && EarlierAtomsOnOneLine(m_List, m_Atom, last, false);
        if (SearchNA())
            return true;
        // The row keeps the last NC a search would have tried.
        if (m_NCSkipped)
            SearchNC(false);
        return false;
    }

private:
    bool SearchNA()
    {
        CAtomPointerList triedA;
        while (triedA.size() < m_Earlier) {
            CAtom* na = ChooseNA(triedA);
            if (!na)
                return false;
            m_Row.m_NA = na;
            m_Row.m_NB = m_Row.m_NC = nullptr;
            m_NCSkipped = false;
            if (SearchNB())
                return true;
            triedA.append(na);
        }
        return false;
    }

    // An earlier atom that the line covers: the list's atom at the position
    // its tag names.
    bool OnTheLine(const CAtom* atom) const
    {
        const int position = atom->Tag() - 1;
        return position >= 0 && position <= m_Atom->Tag() - 2 && position < m_List.Count()
            && m_List.AtomAt(position) == atom;
    }

    // The earlier atoms near one atom in the order in which the search meets
    // them; the tried atoms of one choice only ever grow.
    CNearestEarlierAtoms EarlierAtomsNear(CAtom* to) const
    {
        return CNearestEarlierAtoms(m_List, to, m_Atom->Tag() - 2);
    }

    CAtom* ChooseNA(CAtomPointerList& triedA)
    {
        if (m_UseBonds) {
            if (CAtom* partner = FirstBondedCandidate(m_Atom, m_Atom, triedA, [](CAtom*) { return true; }))
                return partner;
        }
        while (triedA.size() < m_Earlier) {
            double distance = 0.0;
            CAtom* candidate = m_NearestToAtom.Next(&distance, triedA);
            if (!candidate)
                return nullptr;
            if (distance >= CoincidenceLimit)
                return candidate;
            triedA.append(candidate);
        }
        return nullptr;
    }

    bool AcceptableNB(CAtom* candidate) const
    {
        if (AtomsCollinear(m_Atom, m_Row.m_NA, candidate))
            return false;
        return m_ByDistance || AngleAcceptable(m_Atom, m_Row.m_NA, candidate, m_Limit);
    }

    bool AcceptableNC(CAtom* candidate) const
    {
        if (AtomsCollinear(m_Row.m_NA, m_Row.m_NB, candidate))
            return false;
        CInternalCoord trial = m_Row;
        trial.m_NC = candidate;
        if (!trial.UpdateFromGeometry())
            return false;
        return m_ByDistance || !trial.HasBadAngles(m_Limit);
    }

    // Whether an NB search from the NA can only fail, with the row left
    // without NB and NC: the NA lies on the line of the earlier atoms, and
    // neither its own NA nor a bonded partner, which could lie off the
    // list, passes.
    bool NoNBPossible(CAtom* na) const
    {
        if (!m_OnOneLine || !OnTheLine(na))
            return false;
        CAtom* own = na->GetInternalCoord().m_NA;
        if (own && own != na && AcceptableNB(own))
            return false;
        if (m_UseBonds) {
            const CAtomPointerList excluded { na };
            if (FirstBondedCandidate(na, m_Atom, excluded, [this](CAtom* c) { return AcceptableNB(c); }))
                return false;
        }
        return true;
    }

    bool SearchNB()
    {
        CAtom* na = m_Row.m_NA;
        if (NoNBPossible(na))
            return false;
        CAtomPointerList triedB { na };
        CNearestEarlierAtoms nearNA = EarlierAtomsNear(na);
        while (triedB.size() < m_Earlier) {
            CAtom* nb = nullptr;
            if (m_UseBonds)
                nb = FirstBondedCandidate(na, m_Atom, triedB, [this](CAtom* c) { return AcceptableNB(c); });
            while (!nb && triedB.size() < m_Earlier) {
                CAtom* candidate = nearNA.Next(nullptr, triedB);
                if (!candidate)
                    return false;
                if (AcceptableNB(candidate))
                    nb = candidate;
                else
                    triedB.append(candidate);
            }
            if (!nb)
                return false;
            m_Row.m_NB = nb;
            m_Row.m_NC = nullptr;
            if (SearchNC())
                return true;
            triedB.append(nb);
        }
        return false;
    }

    // The same for an NC search from the NA and NB, which leaves the row
    // with the last candidate tried as NC.
    bool NoNCPossible(CAtom* nb) const
    {
        if (!m_EarlierOnOneLine || !OnTheLine(m_Row.m_NA) || !OnTheLine(nb))
            return false;
        CAtom* own = nb->GetInternalCoord().m_NA;
        if (own && AcceptableNC(own))
            return false;
        if (m_UseBonds) {
            const CBondList& bonds = nb->GetBondList();
            for (int i = 0; i < bonds.CountBonds(false); ++i) {
                CAtom* partner = bonds.GetBond(i)->m_SecondAtom;
                if (partner && AcceptableNC(partner))
                    return false;
            }
        }
        return true;
    }

    // A search that may be skipped is, and the row then lacks the NC it
    // would have left.
    bool SearchNC(bool mayBeSkipped = true)
    {
        CAtom* nb = m_Row.m_NB;
        m_NCSkipped = mayBeSkipped && NoNCPossible(nb);
        if (m_NCSkipped)
            return false;
        CAtomPointerList triedC { m_Row.m_NA, nb };
        CNearestEarlierAtoms nearNB = EarlierAtomsNear(nb);
        if (m_UseBonds) {
            const CBondList bonds = ReferenceOrderBonds(nb);
            for (int i = 0; i < bonds.CountBonds(false) && triedC.size() < m_Earlier; ++i) {
                const CBond* bond = bonds.GetBond(i);
                CAtom* partner = bond->m_SecondAtom;
                if (!partner || triedC.contains(partner) || partner->Tag() >= m_Atom->Tag()
                    || bond->Length() < CoincidenceLimit)
                    continue;
                m_Row.m_NC = partner;
                if (AcceptableNC(partner))
                    return true;
                triedC.append(partner);
            }
        }
        while (triedC.size() < m_Earlier) {
            CAtom* candidate = nearNB.Next(nullptr, triedC);
            if (!candidate)
                return false;
            m_Row.m_NC = candidate;
            if (AcceptableNC(candidate))
                return true;
            triedC.append(candidate);
        }
        return false;
    }

    const CAtomList& m_List;
    CInternalCoord& m_Row;
    CAtom* m_Atom;
    int m_Earlier; // atoms before the one being connected
    double m_Limit;
    bool m_UseBonds;
    bool m_ByDistance; // geometry alone, without an angle limit
    CNearestEarlierAtoms m_NearestToAtom; // candidates for NA
    bool m_OnOneLine = false; // the atom and all earlier atoms
    bool m_EarlierOnOneLine = false; // all earlier atoms, the atom off it
    bool m_NCSkipped = false; // the row's NC is not the last one tried
};

// Rows of the first three atoms need no search: none, NA only, NA and NB.
// Returns false for the atoms from the fourth on.
bool ConnectLeadingRow(const CAtomList& list, CInternalCoord& row, bool useBonds)
{
    CAtom* atom = row.m_Atom;
    const int tag = atom->Tag();
    if (tag == 1 || tag == 2) {
        row.Clear();
        row.m_Atom = atom;
        if (tag == 2)
            row.m_NA = list.AtomAt(0);
        return true;
    }
    if (tag != 3)
        return false;
    row.m_NC = nullptr;
    row.m_Kind = 0;
    if (row.m_NA && row.m_NB)
        return true;
    CAtom* first = list.AtomAt(0);
    CAtom* second = list.AtomAt(1);
    CAtom* na = nullptr;
    if (useBonds) {
        const CBond* toFirst = atom->GetBondList().FindBond(first, 0);
        const CBond* toSecond = atom->GetBondList().FindBond(second, 0);
        if (toFirst && toSecond)
            na = toFirst->Length() < toSecond->Length() ? first : second;
        else if (toFirst || toSecond)
            na = toFirst ? first : second;
    }
    if (!na) {
        const double d0 = CMathUtil::DistanceSquared(atom->Position(), first->Position(), 3);
        const double d1 = CMathUtil::DistanceSquared(atom->Position(), second->Position(), 3);
        na = d1 < d0 ? second : first;
    }
    row.m_NA = na;
    row.m_NB = na == first ? second : first;
    return true;
}

// Local frame of a row turned into the frame of its references: the x axis
// along NA->NB, the y axis towards the part of NA->NC perpendicular to it.
void PlaceInReferenceFrame(CAtom* atom, const CInternalCoord& row, double xd, double yd, double zd)
{
    double v[3];
    double w[3];
    CMathUtil::VectorSubtract(row.m_NB->Position(), row.m_NA->Position(), v, 3);
    CMathUtil::VectorSubtract(row.m_NC->Position(), row.m_NA->Position(), w, 3);
    const double length = CMathUtil::VectorLength(v, 3);
    // Coinciding NA and NB give no direction: the atom stays where it is.
    if (!(length >= CoincidenceLimit))
        return;

    const double* na = row.m_NA->Position();
    if (std::abs(row.m_BondLength) * 0.99999999999 <= std::abs(xd)) {
        atom->SetPosition(na[0] + xd / length * v[0], na[1] + xd / length * v[1], na[2] + xd / length * v[2]);
        return;
    }

    // A direction near the z axis is turned away from it to keep the angles
    // well conditioned; a short one along x is not turned onto z, where it
    // would give no azimuth at all.
    const bool turned = v[0] * v[0] + v[1] * v[1] <= 0.01 && v[1] * v[1] + v[2] * v[2] > 0.0;
    if (turned) {
        for (double* u : { v, w }) {
            const double x = u[0];
            u[0] = u[2];
            u[2] = -x;
        }
    }

    const double h = std::sqrt(v[0] * v[0] + v[1] * v[1]);
    const double cost = v[0] / h;
    const double sint = v[1] / h;
    const double xpa = w[0] * cost + w[1] * sint;
    const double ypa = w[1] * cost - w[0] * sint;
    const double sinp = v[2] / length;
    const double cosp = std::sqrt(std::abs(1.0 - sinp * sinp));
    const double zqa = w[2] * cosp - xpa * sinp;
    const double h2 = std::sqrt(ypa * ypa + zqa * zqa);
    const double cosk = h2 < 1e-6 ? 1.0 : ypa / h2;
    const double sink = h2 < 1e-6 ? 0.0 : zqa / h2;

    const double ypd = yd * cosk - zd * sink;
    const double zpd = zd * cosk + yd * sink;
    const double xpd = xd * cosp - zpd * sinp;
    double zqd = zpd * cosp + xd * sinp;
    double xqd = xpd * cost - ypd * sint;
    const double yqd = ypd * cost + xpd * sint;
    if (turned) {
        const double x = xqd;
        xqd = -zqd;
        zqd = x;
    }
    atom->SetPosition(na[0] + xqd, na[1] + yqd, na[2] + zqd);
}

} // namespace

// ---- Conversion of rows to Cartesian coordinates

std::unique_ptr<CError> CAtomList::InternalToCartesian(bool firstBondAlongZ, int first, int last)
{
    if (last < first)
        last = Count() - 1;
    if (!IsValidRange(first, last))
        return CreateError(QStringLiteral("Invalid index argument(s) to converting internal coordinates to "
                                          "Cartesian()"),
                           CError::Error);

    struct Local
    {
        double x = HUGE_VAL;
        double y = HUGE_VAL;
        double z = HUGE_VAL;
    };
    std::vector<Local> local(size_t(last) + 1);
    for (int i = std::max(first, 2); i <= last; ++i) {
        Local& l = local[size_t(i)];
        AtomAt(i)->GetInternalCoord().LocalCoordinates(l.x, l.y, l.z);
    }

    if (first <= 2) {
        CAtom* a0 = AtomAt(0);
        if (HasRow(a0))
            a0->SetPosition(0.0, 0.0, 0.0);
        CAtom* a1 = AtomAt(1);
        if (last >= 1 && HasRow(a1)) {
            const CInternalCoord& row = a1->GetInternalCoord();
            const double r = row.m_BondLength;
            if (row.m_NA && r != HUGE_VAL) {
                if (firstBondAlongZ)
                    a1->SetPosition(0.0, 0.0, r);
                else
                    a1->SetPosition(r, 0.0, 0.0);
            }
        }
        CAtom* a2 = AtomAt(2);
        if (last >= 2 && HasRow(a2)) {
            const CInternalCoord& row = a2->GetInternalCoord();
            const double r = row.m_BondLength;
            const double theta = row.m_Angle;
            if (row.m_NA && row.m_NB && r != HUGE_VAL && theta != HUGE_VAL && (row.m_NA == a0 || row.m_NA == a1)) {
                const double x2 = local[2].x;
                const double sideways = r * std::sin(theta * DegreesToRadians);
                const int axis = firstBondAlongZ ? 2 : 0;
                const double along = row.m_NA == a0 ? a0->Position()[axis] + x2 : a1->Position()[axis] - x2;
                if (firstBondAlongZ)
                    a2->SetPosition(sideways, 0.0, along);
                else
                    a2->SetPosition(along, sideways, 0.0);
            }
        }
    }

    std::unique_ptr<CError> error;
    for (int i = std::max(first, 3); i <= last; ++i) {
        CAtom* atom = AtomAt(i);
        if (!HasRow(atom))
            continue;
        const CInternalCoord& row = atom->GetInternalCoord();
        if (!row.m_NA || !row.m_NB || !row.m_NC || !AllValuesDefined(row))
            continue;
        if (row.m_Kind != 0) {
            error = BAAToXYZ(atom);
            if (error)
                break;
            continue;
        }
        const Local& l = local[size_t(i)];
        PlaceInReferenceFrame(atom, row, l.x, l.y, l.z);
    }

    if (!error)
        m_CoordinateSource = 4;
    return error;
}

std::unique_ptr<CError> CAtomList::BAAToXYZ(CAtom* atom)
{
    if (!atom)
        return CreateError(QStringLiteral("Invalid atom (null atom pointer) in CAtomList::BAAToXYZ()"),
                           CError::Error);
    const int tag = atom->Tag();
    const CInternalCoord& row = atom->GetInternalCoord();
    if (!HasRow(atom) || !row.m_NA || !row.m_NB || !row.m_NC || !AllValuesDefined(row))
        return CreateError(
            QString::asprintf("Second bond angle data inconsistency for atom %d in CAtomList::BAAToXYZ()", tag),
            CError::Error);
    if (std::abs(row.m_Kind) != 1)
        return CreateError(QString::asprintf("Bad second bond angle type for atom %d in CAtomList::BAAToXYZ()", tag),
                           CError::Error);
    auto badAngle = [tag]() {
        return CreateError(QString::asprintf("Bad second bond angle for atom %d in CAtomList::BAAToXYZ()", tag),
                           CError::Error);
    };

    const double* na = row.m_NA->Position();
    double u1[3];
    double u2[3];
    CMathUtil::VectorSubtract(na, row.m_NC->Position(), u1, 3);
    CMathUtil::VectorSubtract(row.m_NB->Position(), na, u2, 3);
    if (CMathUtil::DotProduct(u1, u1, 3) < 1e-8 || CMathUtil::DotProduct(u2, u2, 3) < 1e-8)
        return badAngle();
    CMathUtil::VectorNormalize(u1, 3);
    CMathUtil::VectorNormalize(u2, 3);

    const double c = -CMathUtil::DotProduct(u1, u2, 3);
    const double s = 1.0 - c * c;
    if (s < 1e-8)
        return badAngle();
    const double alpha1 = row.m_Angle * DegreesToRadians;
    const double alpha2 = row.m_ThirdValue * DegreesToRadians;
    const double c1 = std::cos(alpha1);
    const double c2 = std::cos(alpha2);
    const double a = (c * c1 - c2) / s;
    const double b = (c1 - c * c2) / s;

    double beta = Pi / 2.0;
    if (std::abs(c) >= 1e-8) {
        beta = std::atan(std::sqrt(s) / c);
        if (c < 0)
            beta += Pi;
    }
    double gamma = 0.0;
    if (std::abs(beta + alpha1 + alpha2 - 2.0 * Pi) >= 1e-8) {
        const double d = (1.0 + a * c2 - b * c1) / s;
        if (d < 0)
            return badAngle();
        gamma = row.m_Kind * std::sqrt(d);
    }

    double n[3];
    CMathUtil::CrossProduct(u1, u2, n);
    const double r = row.m_BondLength;
    double position[3];
    for (int k = 0; k < 3; ++k)
        position[k] = na[k] + r * (a * u1[k] + b * u2[k] + gamma * n[k]);
    atom->SetPosition(position);
    return nullptr;
}

// ---- Choice of reference atoms

bool CAtomList::ConnectInternalCoordinate(CAtom* atom, double angleLimit, bool useBonds)
{
    if (!atom || atom->Tag() < 1)
        return false;
    CInternalCoord row = atom->GetInternalCoord();
    row.Validate();
    row.m_Atom = atom;
    atom->SetInternalCoord(row);

    bool result = true;
    if (!ConnectLeadingRow(*this, row, useBonds)) {
        double limit = angleLimit - 1e-6;
        if (!IsGoodRow(row, limit)) {
            for (;;) {
                row.Clear();
                row.m_Atom = atom;
                atom->SetInternalCoord(row);
                result = ReferenceSearch(*this, row, limit, useBonds, false).Run();
                CInternalCoord measured = row;
                if (limit < 179.999998 && !measured.UpdateFromGeometry()) {
                    limit = OpenAngleLimit;
                    continue;
                }
                break;
            }
        }
    }
    MeasureRow(row);
    atom->SetInternalCoord(row);
    return result;
}

bool CAtomList::ConnectInternalCoordinateByDistance(CAtom* atom)
{
    if (!atom || atom->Tag() < 1)
        return false;
    ValidateInternalCoordinate(atom);
    CInternalCoord row = atom->GetInternalCoord();
    row.m_Atom = atom;

    bool result = true;
    if (!ConnectLeadingRow(*this, row, false)) {
        CInternalCoord measured = row;
        const bool keep = row.m_NA && row.m_NB && row.m_NC && measured.UpdateFromGeometry();
        if (!keep) {
            row.Clear();
            row.m_Atom = atom;
            atom->SetInternalCoord(row);
            result = ReferenceSearch(*this, row, OpenAngleLimit, false, true).Run();
        }
    }
    MeasureRow(row);
    atom->SetInternalCoord(row);
    return result;
}

bool CAtomList::ConnectPendingAtom()
{
    m_PendingAtom->SetTag(Count() + 1);
    return ConnectInternalCoordinate(m_PendingAtom.get(), m_AngleLimit, m_UseBonds);
}

// ---- Re-deriving the rows of a range

namespace {

// Shows a status text for long updates in the program's window, if any.
class LongUpdateNotice
{
public:
    explicit LongUpdateNotice(bool show)
        : m_Window(show ? ExistingAppWindow() : nullptr)
    {
        if (m_Window)
            m_Window->StatusMessage(QStringLiteral("Updating Internal Coordinate Data ..."));
    }
    ~LongUpdateNotice()
    {
        if (m_Window)
            m_Window->StatusMessage(QString());
    }
    LongUpdateNotice(const LongUpdateNotice&) = delete;
    LongUpdateNotice& operator=(const LongUpdateNotice&) = delete;

private:
    AppWindow* m_Window;
};

// The common frame of both updates; connect chooses one row.
template <typename Connect>
std::unique_ptr<CError> UpdateRows(CAtomList& list, bool reset, int first, int last, Connect connect, bool announce)
{
    if (list.CoordinateSource() == 5)
        return nullptr;
    const int count = list.Count();
    if (last == -1)
        last = count - 1;
    if (count == 0) {
        list.ConnectPendingAtom();
        return nullptr;
    }
    if (first < 0 || first > count - 1 || last < first || last > count - 1)
        return CreateError(QString::asprintf("Bad range specified for updating internal coordinate data:  %d-%d",
                                             first, last),
                           CError::Error);
    if (reset)
        list.ClearInternalCoordinates(first, last);

    list.RebuildPartitions();
    std::unique_ptr<CError> warning;
    {
        LongUpdateNotice notice(announce);
        for (int i = first; i <= last; ++i) {
            CAtom* atom = list.AtomAt(i);
            if (!connect(atom) && !warning)
                warning = CreateError(
                    QString::asprintf("Bad dihedral angle coordinate for atom %d, consider reordering atoms.",
                                      atom->Tag()),
                    CError::Warning);
        }
    }
    list.ClearPartitions();
    list.ConnectPendingAtom();
    return warning;
}

} // namespace

std::unique_ptr<CError> CAtomList::UpdateInternalCoordinateData(bool reset, int first, int last, double angleLimit,
                                                                bool useBonds)
{
    return UpdateRows(
        *this, reset, first, last,
        [&](CAtom* atom) { return ConnectInternalCoordinate(atom, angleLimit, useBonds); }, false);
}

std::unique_ptr<CError> CAtomList::UpdateInternalCoordinateDataByDistance(bool reset, int first, int last)
{
    return UpdateRows(
        *this, reset, first, last, [this](CAtom* atom) { return ConnectInternalCoordinateByDistance(atom); },
        Count() > 500);
}

void CAtomList::ValidateInternalCoordinates(int first, int last)
{
    if (last == -1)
        last = Count() - 1;
    for (int i = std::max(first, 0); i <= last && i < Count(); ++i)
        ValidateInternalCoordinate(AtomAt(i));
}
