#ifndef VELORIX_TESTS_DIALOGS_SETUP_RCDATASUPPORT_H
#define VELORIX_TESTS_DIALOGS_SETUP_RCDATASUPPORT_H

#include "rbuilder/atoms/atom.h"
#include "rbuilder/building/internalcoord.h"

#include <cmath>

namespace testrcdata {

// Three reference atoms and one atom whose Z-matrix row points at them: its
// bond to NA, its angle at NA towards NB and the dihedral over NB to NC.
struct RCDataAtoms
{
    RCDataAtoms()
    {
        na.SetTag(1);
        nb.SetTag(2);
        nc.SetTag(3);
        atom.SetTag(4);
        Place(1.0, 90.0);
    }

    // The atom at the given distance from NA, at the given angle from NB.
    void Place(double bond, double angle)
    {
        const double radians = angle * M_PI / 180.0;
        atom.SetPosition(bond * std::cos(radians), bond * std::sin(radians), 0.0);
        CInternalCoord row;
        row.m_NA = &na;
        row.m_NB = &nb;
        row.m_NC = &nc;
        atom.SetInternalCoord(row);
    }

    CAtom na{6, 0.0, 0.0, 0.0};
    CAtom nb{6, 1.0, 0.0, 0.0};
    CAtom nc{6, 1.0, 0.0, 1.0};
    CAtom atom{6, 0.0, 0.0, 0.0};
};

} // namespace testrcdata

#endif
