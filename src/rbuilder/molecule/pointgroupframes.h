#ifndef VELORIX_RBUILDER_MOLECULE_POINTGROUPFRAMES_H
#define VELORIX_RBUILDER_MOLECULE_POINTGROUPFRAMES_H

class CMolecule;

// The principal frame of the point-group orientation (moleculepointgroup.cpp)
// takes two moments as equal either within a tenth of the length tolerance
// t (the tight frame, which CMolecule::FindPointGroup uses), or within what
// atoms off their places by up to t make of them, about 2 r t for the
// molecule's radius r (the loose frame). Where the two give different tops,
// detection tries both and keeps the higher group.
enum PointGroupMomentFrame { TightMomentFrame = 0, LooseMomentFrame = 1 };

// CMolecule::FindPointGroup in the given frame.
int FindPointGroupInFrame(CMolecule& molecule, double tolerance, int weighting, int frame);
// 2 when the two frames give different tops (or axis orders), else 1.
int PointGroupFrameCount(const CMolecule& molecule, double tolerance, int weighting);

#endif
