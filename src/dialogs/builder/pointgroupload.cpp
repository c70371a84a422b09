// CPointGroup::Load: the operations of each of the 81 groups, built from
// elementary rotations and reflections in one fixed orientation and order
// (the subgroup masks of pointgrouplayoutdata.cpp index that order).
//
// Orientation: the principal axis is z; the two-fold axis of Dn ([n]) lies
// along y, the first vertical mirror of Cnv ([n]) is the plane yz; T has a
// three-fold axis along z; O its four-fold axes along z, y and x; I a
// five-fold axis along z.

#include "dialogs/builder/pointgroup.h"
#include "dialogs/builder/pointgrouplayout.h"
#include "utils/math/mathutil.h"

#include <cmath>

namespace {

double Radians(double degrees)
{
    static const double pi = std::acos(-1.0);
    return degrees * pi / 180.0;
}

CPosMatrix Rows(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
    double m21, double m22)
{
    CPosMatrix m;
    m.Set(m00, m01, m02, m10, m11, m12, m20, m21, m22);
    return m;
}

// Each turns a point by -t (right-handed) about its axis.
CPosMatrix Rz(double t)
{
    const double c = std::cos(Radians(t)), s = std::sin(Radians(t));
    return Rows(c, s, 0, -s, c, 0, 0, 0, 1);
}

CPosMatrix Rx(double t)
{
    const double c = std::cos(Radians(t)), s = std::sin(Radians(t));
    return Rows(1, 0, 0, 0, c, s, 0, -s, c);
}

CPosMatrix Ry(double t)
{
    const double c = std::cos(Radians(t)), s = std::sin(Radians(t));
    return Rows(c, 0, -s, 0, 1, 0, s, 0, c);
}

CPosMatrix Identity()
{
    return Rows(1, 0, 0, 0, 1, 0, 0, 0, 1);
}

// The mirror plane xy, the mirror plane yz and the inversion.
CPosMatrix SigmaH()
{
    return Rows(1, 0, 0, 0, 1, 0, 0, 0, -1);
}

CPosMatrix SigmaX()
{
    return Rows(-1, 0, 0, 0, 1, 0, 0, 0, 1);
}

CPosMatrix Inversion()
{
    return Rows(-1, 0, 0, 0, -1, 0, 0, 0, -1);
}

// The mirror plane through z whose normal lies at azimuth a (from +x
// towards +y).
CPosMatrix V(double a)
{
    const double c = std::cos(Radians(2 * a)), s = std::sin(Radians(2 * a));
    return Rows(-c, -s, 0, -s, c, 0, 0, 0, 1);
}

// The two-fold axis in the xy plane at azimuth g.
CPosMatrix U(double g)
{
    const double c = std::cos(Radians(2 * g)), s = std::sin(Radians(2 * g));
    return Rows(c, s, 0, s, -c, 0, 0, 0, -1);
}

CPosMatrix Mul(const CPosMatrix& a, const CPosMatrix& b)
{
    return CPosMatrix::Product(a, b);
}

CPosMatrix Mul(const CPosMatrix& a, const CPosMatrix& b, const CPosMatrix& c)
{
    return Mul(Mul(a, b), c);
}

// Rz(-a) m Rz(a): m turned about z.
CPosMatrix AboutZ(double a, const CPosMatrix& m)
{
    return Mul(Rz(-a), m, Rz(a));
}

enum class Kind { None, C1, Cs, Ci, Cn, Cnh, Cnv, Dn, Dnh, Dnd, Sn, T, Th, Td, O, Oh, I, Ih };

struct GroupKind
{
    Kind kind;
    int n;
};

// The kind and principal order from the group's name.
GroupKind KindOf(int number)
{
    const QString name = CPointGroup::GroupName(number);
    static const struct
    {
        const char* name;
        Kind kind;
    } fixed[] = { { "C1", Kind::C1 }, { "Cs", Kind::Cs }, { "Ci", Kind::Ci }, { "T", Kind::T },
        { "Th", Kind::Th }, { "Td", Kind::Td }, { "O", Kind::O }, { "Oh", Kind::Oh }, { "I", Kind::I },
        { "Ih", Kind::Ih }, { "Cinfv", Kind::Cnv }, { "Dinfh", Kind::Dnh } };
    for (const auto& entry : fixed)
        if (name == QLatin1String(entry.name))
            return { entry.kind, entry.kind == Kind::Cnv || entry.kind == Kind::Dnh ? 21 : 1 };
    QString digits = name.mid(1);
    Kind kind = Kind::None;
    if (name.startsWith('S')) {
        kind = Kind::Sn;
    } else if (name.endsWith('h')) {
        digits.chop(1);
        kind = name.startsWith('C') ? Kind::Cnh : Kind::Dnh;
    } else if (name.endsWith('v')) {
        digits.chop(1);
        kind = Kind::Cnv;
    } else if (name.endsWith('d')) {
        digits.chop(1);
        kind = Kind::Dnd;
    } else {
        kind = name.startsWith('C') ? Kind::Cn : Kind::Dn;
    }
    return { kind, digits.toInt() };
}

// The angle steps 360/n and 180/n; the linear groups (n = 21) use the stored
// constants of the table.
double FullStep(int n)
{
    return n == 21 ? 17.142857142857142 : 360.0 / n;
}

double HalfStep(int n)
{
    return n == 21 ? 8.571428571428571 : 180.0 / n;
}

void AxialOperations(const GroupKind& group, std::vector<CPosMatrix>& ops)
{
    const int n = group.n;
    switch (group.kind) {
    case Kind::C1:
        ops.push_back(Identity());
        break;
    case Kind::Cs:
        ops = { Identity(), SigmaH() };
        break;
    case Kind::Ci:
        ops = { Identity(), Inversion() };
        break;
    case Kind::Cn:
        for (int k = 0; k < n; ++k)
            ops.push_back(Rz(FullStep(n) * k));
        break;
    case Kind::Cnh:
        for (int k = 0; k < n; ++k)
            ops.push_back(Rz(FullStep(n) * k));
        for (int k = 0; k < n; ++k)
            ops.push_back(Mul(SigmaH(), Rz(FullStep(n) * k)));
        break;
    case Kind::Cnv:
        for (int k = 0; k < n; ++k)
            ops.push_back(Rz(FullStep(n) * k));
        for (int k = 0; k < n; ++k)
            ops.push_back(V(HalfStep(n) * k));
        break;
    case Kind::Dn:
    case Kind::Dnh:
        for (int k = 0; k < n; ++k)
            ops.push_back(Rz(FullStep(n) * k));
        for (int k = 0; k < n; ++k)
            ops.push_back(U(90 + HalfStep(n) * k));
        if (group.kind == Kind::Dnh) {
            for (int k = 0; k < n; ++k)
                ops.push_back(Mul(SigmaH(), Rz(FullStep(n) * k)));
            for (int k = 0; k < n; ++k)
                ops.push_back(V(HalfStep(n) * k));
        }
        break;
    case Kind::Dnd:
        for (int k = 0; k < n; ++k)
            ops.push_back(Rz(360.0 * k / n));
        for (int k = 0; k < n; ++k)
            ops.push_back(U(180.0 * k / n - 90 + 90.0 / n));
        for (int k = 0; k < n; ++k)
            ops.push_back(Mul(SigmaH(), Rz(180.0 * (2 * k + 1) / n)));
        for (int k = 0; k < n; ++k)
            ops.push_back(V(180.0 * k / n));
        break;
    case Kind::Sn:
        for (int k = 0; k < n; ++k)
            ops.push_back(k % 2 == 0 ? Rz(360.0 * k / n) : Mul(SigmaH(), Rz(360.0 * k / n)));
        break;
    default:
        break;
    }
}

// The tetrahedral angle between two three-fold axes, and its half.
double Tau()
{
    return CMathUtil::ArcCos(-1.0 / 3.0) * 180.0 / std::acos(-1.0);
}

void TetrahedralOperations(std::vector<CPosMatrix>& ops)
{
    const double tau = Tau();
    const double beta = 0.5 * tau;
    ops = { Rz(0), Rz(120), Rz(240) };
    for (int m = 0; m < 3; ++m)
        for (double t : { 120.0, 240.0 })
            ops.push_back(AboutZ(120.0 * m, Mul(Rx(-tau), Rz(t), Rx(tau))));
    const CPosMatrix y = Mul(Rx(-beta), Rz(180), Rx(beta));
    for (int m = 0; m < 3; ++m)
        ops.push_back(AboutZ(120.0 * m, y));
}

void TdExtension(std::vector<CPosMatrix>& ops)
{
    const double tau = Tau();
    const double beta = 0.5 * tau;
    for (int m = 0; m < 3; ++m)
        for (double t : { 90.0, 270.0 })
            ops.push_back(AboutZ(120.0 * m, Mul(Mul(Rx(-beta), SigmaH()), Rz(t), Rx(beta))));
    for (int m = 0; m < 3; ++m)
        ops.push_back(AboutZ(120.0 * m, SigmaX()));
    ops.push_back(Mul(Rx(-tau), ops[19], Rx(tau)));
    ops.push_back(Mul(Rx(-tau), ops[20], Rx(tau)));
    ops.push_back(Mul(Rz(240), ops[22], Rz(120)));
}

void OctahedralOperations(std::vector<CPosMatrix>& ops)
{
    const double beta = 0.5 * Tau();
    ops = { Identity(), Rz(90), Rz(180), Rz(270), Ry(90), Ry(180), Ry(270), Rx(90), Rx(180), Rx(270) };
    ops.push_back(Mul(Rz(-45), Ry(180), Rz(45)));
    ops.push_back(Mul(Rz(-135), Ry(180), Rz(135)));
    ops.push_back(Mul(Ry(-45), Rz(180), Ry(45)));
    ops.push_back(Mul(Ry(-135), Rz(180), Ry(135)));
    ops.push_back(Mul(Rx(-45), Rz(180), Rx(45)));
    ops.push_back(Mul(Rx(-135), Rz(180), Rx(135)));
    for (double phi : { 45.0, 135.0, -135.0, -45.0 })
        for (double t : { 120.0, 240.0 })
            ops.push_back(AboutZ(phi, Mul(Rx(-beta), Rz(t), Rx(beta))));
}

// Rx(-q) Rz(t) Rx(q): a rotation about an axis tilted q from z in the yz plane.
CPosMatrix Tilted(double q, double t)
{
    return Mul(Rx(-q), Rz(t), Rx(q));
}

void IcosahedralOperations(std::vector<CPosMatrix>& ops)
{
    // Tilts of the other five-fold, the three-fold and the two-fold axes from z.
    const double fiveFold = 63.43491;
    ops.clear();
    for (int k = 0; k < 5; ++k)
        ops.push_back(Rz(72.0 * k));
    for (int m = 0; m < 5; ++m)
        for (int j = 1; j <= 4; ++j)
            ops.push_back(AboutZ(72.0 * m, Tilted(fiveFold, 72.0 * j)));
    for (double q : { -37.37735, -79.18767 })
        for (int m = 0; m < 5; ++m)
            for (double t : { 120.0, -120.0 })
                ops.push_back(AboutZ(72.0 * m, Tilted(q, t)));
    for (double q : { 31.71747, -58.28249 })
        for (int m = 0; m < 5; ++m)
            ops.push_back(AboutZ(72.0 * m, Tilted(q, 180)));
    for (int k = 0; k < 5; ++k)
        ops.push_back(Mul(Rz(18 - 36.0 * k), Tilted(-90, 180), Rz(36.0 * k - 18)));
}

// Appends the inversion times each operation already there.
void AppendInverted(std::vector<CPosMatrix>& ops)
{
    const size_t count = ops.size();
    for (size_t k = 0; k < count; ++k)
        ops.push_back(Mul(Inversion(), ops[k]));
}

} // namespace

bool CPointGroup::Load(int n)
{
    Clear();
    if (n < 1 || n > GroupCount)
        return false;
    const GroupKind group = KindOf(n);
    const CPointGroupLayout& layout = PointGroupLayouts()[size_t(n)];
    switch (group.kind) {
    case Kind::T:
        TetrahedralOperations(operations);
        break;
    case Kind::O:
        OctahedralOperations(operations);
        break;
    case Kind::I:
        IcosahedralOperations(operations);
        break;
    case Kind::Th:
    case Kind::Td:
    case Kind::Oh:
    case Kind::Ih:
        // Built on the base group, loaded into this same record first.
        Load(group.kind == Kind::Oh ? 66 : group.kind == Kind::Ih ? 78 : 34);
        if (group.kind == Kind::Td)
            TdExtension(operations);
        else
            AppendInverted(operations);
        break;
    default:
        AxialOperations(group, operations);
        break;
    }
    operationCount = layout.operationCount;
    if (principalOrder == 0)
        principalOrder = layout.principalOrder;

    subgroups.assign(1, n);
    subgroupMasks.assign(size_t(operationCount), true);
    for (const CSubgroupRow& row : layout.subgroups) {
        subgroups.push_back(row.number);
        const size_t start = subgroupMasks.size();
        subgroupMasks.resize(start + size_t(operationCount), false);
        for (int index : row.operations)
            subgroupMasks[start + size_t(index)] = true;
    }

    activeOperations.assign(size_t(operationCount), true);
    m_number = n;
    valid = true;
    subgroupIndex = 0;
    return true;
}
