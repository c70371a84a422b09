#ifndef VELORIX_DIALOGS_PLOTS_MOLPROPDATA_H
#define VELORIX_DIALOGS_PLOTS_MOLPROPDATA_H

#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class CMolGroup;
class CMolecule;

// One molecular property plotted over the geometries of a molecule group: a
// coordinate of an atom, a bond length, a bond angle, a dihedral angle, an
// atomic charge of one kind, the dipole moment or one dipole component. It
// measures the property on any geometry of its group, says what the plotted
// geometries can supply, and names the plot and its units. A plain value:
// the plot window, the chooser and every property plot keep their own copy.
class CMolPropData
{
public:
    enum PropertyKind {
        CartesianCoordinate = 0,
        BondLength = 1,
        BondAngle = 2,
        DihedralAngle = 3,
        AtomicCharge = 4,
        DipoleMoment = 5,
        DipoleVector = 6,
    };

    // The group positions (0-based, ascending) of the plotted geometries.
    // Copies of a descriptor share the plot window's one list, so that they
    // follow it as the window recomputes it; null reads as empty.
    using PositionList = std::shared_ptr<std::vector<int>>;

    CMolPropData() = default;
    CMolPropData(CMolGroup* group, PositionList positions);

    // Stores both; the charge kind moves to one the plotted geometries have
    // when they carry charges, but not the current kind.
    void SetMolGroup(CMolGroup* group, PositionList positions);

    int MaxAtomCount() const;
    bool IsKindAvailable(unsigned kind) const;
    bool IsChargeKindAvailable(int chargeKind) const;
    // Whether every plotted geometry has the atoms of the first one, element
    // by element in the same order.
    bool SameAtomsInAll() const;

    // The property on a molecule of the group, or on the molecule at a group
    // position; HUGE_VAL when it cannot be computed.
    double ValueOf(CMolecule* molecule) const;
    double ValueAt(int position) const;

    QString Title() const;
    QString Name() const;
    QString Units() const;
    QString ChargeKindName() const;

    // How many atom tags a property kind uses.
    static int AtomCountOfKind(unsigned kind);

    unsigned kind = BondLength;
    int chargeKind = 0;         // 0 Mulliken ... 6 Coulson, as the atoms' charge values
    unsigned atoms[4] = { 1, 2, 3, 4 }; // tags, 1-based
    int component = 0;          // 0 X, 1 Y, 2 Z
    QPointer<CMolGroup> group;  // not owned; gone with the group
    PositionList positions;

private:
    // The molecules at the plotted positions, positions without one left out.
    std::vector<CMolecule*> PlottedMolecules() const;
    // The value on a molecule known to be in the group.
    double Measure(CMolecule* molecule) const;
};

#endif
