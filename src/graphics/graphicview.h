#ifndef VELORIX_GRAPHICS_GRAPHICVIEW_H
#define VELORIX_GRAPHICS_GRAPHICVIEW_H

#include "rbuilder/atomlist.h"

#include <QString>

class CMolecule;
class CMolGroup;

// A view window of a molecule group, showing one molecule of it: the
// builder's click handlers ask it for the atom under a window point. For now
// it has no GL view, so a pick finds nothing; a subclass (such as a test's
// stand-in) answers picks itself.
class CGraphicView
{
public:
    virtual ~CGraphicView() = default;

    // The atom under the window point (x, y), with the replica cell it was
    // seen in; an empty record when nothing is hit or there is no GL view.
    virtual CRepAtom PickAtom(int x, int y);

    CMolecule* Molecule() const { return m_Molecule; }
    // Shows the molecule, which becomes its group's current molecule, and
    // binds the window to the molecule's group.
    void SetMolecule(CMolecule* molecule);
    CMolGroup* MolGroup() const { return m_Group; }
    void SetMolGroup(CMolGroup* group) { m_Group = group; }
    // Shows the group's molecule n (1-based; past the end wraps to 1, below 1
    // to the last); nothing without a group.
    void SetMolNum(int n);
    // The caption up to and including its first "- "; empty without one.
    QString CaptionPrefix() const { return QString(); }

private:
    CMolecule* m_Molecule = nullptr; // not owned
    CMolGroup* m_Group = nullptr;    // not owned
};

#endif
