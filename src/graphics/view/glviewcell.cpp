/*
 * Draws what a periodic molecule adds to the view: atoms and bonds repeated over the replica
 * cells, cell vertices and edges, highlighted polygons, site markers and vertex labels. The passes
 * walk the cells of the molecule's CPBCData and ask it for each cell's type and translation to
 * decide what appears and where. While replicas are drawn, members of the view hold the current
 * cell, its offset and a forced layer; they are cleared at the end, so later drawing is not taken
 * for part of a cell.
 */
#include "graphics/view/glviewwidget.h"

#include "graphics/gl/glfont.h"
#include "graphics/view/displaydata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"

#include <algorithm>

namespace {

// Levels 2, 3 and 4 stand for the low, medium and high layer, and a layer whose style is 4 counts
// as hidden. Other levels, or a view without display data, hide nothing.
bool LayerHidden(const CDisplayData* display, int level)
{
    if (!display)
        return false;
    return (level == 2 && display->m_LowStyle == 4) || (level == 3 && display->m_MediumStyle == 4)
           || (level == 4 && display->m_HighStyle == 4);
}

// Puts an atom's position back when the drawing of a shifted image ends.
class PositionRestorer
{
public:
    PositionRestorer(CAtom* atom, const double* shift) : m_Atom(atom)
    {
        const double* p = atom->Position();
        std::copy(p, p + 3, m_Saved);
        atom->SetPosition(p[0] + shift[0], p[1] + shift[1], p[2] + shift[2]);
    }
    // Runs at the end of the enclosing block, so the real atom keeps its shifted position only
    // while the bond is being drawn.
    ~PositionRestorer() { m_Atom->SetPosition(m_Saved); }
    // A copy would put the position back a second time, at a moment of its own.
    PositionRestorer(const PositionRestorer&) = delete;
    PositionRestorer& operator=(const PositionRestorer&) = delete;

private:
    CAtom* m_Atom;
    double m_Saved[3];
};

} // namespace

// The molecule and its periodic data must exist; neither pointer is tested here, so the caller has
// to make sure of both.
void CGLViewWidget::DrawReplicas()
{
    CMolecule* m = molecule.data();
    CPBCData* pbc = m->GetPBCData();
    CAtomList* list = m->GetAtomList();
    const bool groupsHidden = list->HasHiddenGroups();
    const bool showBonds = displayData && displayData->m_ShowBonds;
    const int level = pbc->RepContentsView();
    glPushMatrix();
    // Holds the translation already on the matrix. Each atom moves the matrix only by the
    // difference: after an atom at x = 1, one at x = 4 translates by 3. One push and one pop thus
    // serve the whole loop.
    double current[3] = {0.0, 0.0, 0.0};
    for (int cell = 0; cell < pbc->ReplicaCellCount(); ++cell) {
        const int type = pbc->ReplicaCellType(cell);
        const bool home = type == CPBCData::HomeCell;
        // The home cell is always drawn. Level 0 leaves out all replicas, and levels 2 to 4 leave
        // them out when the layer they borrow their look from is hidden.
        if (!home && (level == 0 || LayerHidden(displayData, level)))
            continue;
        double t[3];
        pbc->ReplicaTranslation(cell, t, false);
        if (level == 5 && list->Count() > 0)
            SetLighting(!home);
        // Levels 2, 3 and 4 become layers 0, 1 and 2; -1 means that nothing is forced, as in the
        // home cell.
        forcedLayer = (!home && level >= 2 && level <= 4) ? level - 2 : -1;
        drawingCell = cell;
        std::copy(t, t + 3, drawingOffset);
        for (int i = 0; i < list->Count(); ++i) {
            CAtom* atom = list->AtomAt(i);
            if (!atom || !IsAtomShown(atom, groupsHidden))
                continue;
            double p[3];
            AtomPosition(atom, p);
            // The test uses the translated position, so the same atom can be shown in one cell and
            // left out in another.
            if (!pbc->IsReplicaAtomShown(cell, p[0] + t[0], p[1] + t[1], p[2] + t[2]))
                continue;
            glTranslated(p[0] + t[0] - current[0], p[1] + t[1] - current[1], p[2] + t[2] - current[2]);
            current[0] = p[0] + t[0];
            current[1] = p[1] + t[1];
            current[2] = p[2] + t[2];
            // In selection mode an atom's hit carries its tag, and a bond's hit carries both
            // atoms' tags, since the partner's is pushed on top. GL names are unsigned, so a
            // negative tag is recorded as 0.
            glPushName(GLuint(std::max(atom->Tag(), 0)));
            DrawAtom(atom, cell);
            if (showBonds && atom->HasBondList()) {
                const CBondList& bonds = atom->GetBondList();
                for (int b = 0; b < bonds.CountBonds(); ++b) {
                    const CBond* bond = bonds.GetBond(b);
                    CAtom* partner = bond ? bond->m_SecondAtom : nullptr;
                    if (!partner || !IsAtomShown(partner, groupsHidden))
                        continue;
                    if (bond->m_CellCode == 0) {
                        // A bond inside one cell is drawn from its lower tag: with atoms 3 and 7
                        // it is drawn at 3 and skipped at 7. In an outer-layer cell neither end
                        // skips it.
                        if (partner->Tag() <= atom->Tag() && type != CPBCData::OuterLayerCell)
                            continue;
                        glPushName(GLuint(std::max(partner->Tag(), 0)));
                        DrawBond(atom, partner, bond->m_Type, cell, cell);
                        glPopName();
                        continue;
                    }
                    // The test is "less than" here, not "less or equal", because an atom bonded to
                    // its own image has equal tags and must still get its bond. The higher tag
                    // also draws the bond when the cell is the last displayed layer in that
                    // direction.
                    if (partner->Tag() < atom->Tag() && type != CPBCData::OuterLayerCell
                        && !pbc->IsInLastDisplayedLayer(cell, bond->m_CellCode))
                        continue;
                    double shift[3];
                    pbc->LatticeVectorSum(bond->m_CellCode, shift, false);
                    const int partnerCell = pbc->ReplicaNeighbour(cell, bond->m_CellCode);
                    glPushName(GLuint(std::max(partner->Tag(), 0)));
                    // Shifting the atom itself would move both ends of the bond, so its image is a
                    // temporary copy. A different partner can be moved in place and put back.
                    if (partner == atom) {
                        CAtom image(*atom);
                        const double* q = atom->Position();
                        image.SetPosition(q[0] + shift[0], q[1] + shift[1], q[2] + shift[2]);
                        DrawBond(atom, &image, bond->m_Type, cell, partnerCell);
                    } else {
                        PositionRestorer shifted(partner, shift);
                        DrawBond(atom, partner, bond->m_Type, cell, partnerCell);
                    }
                    glPopName();
                }
            }
            glPopName();
            if (level == 5 && home)
                SetLighting(false);
        }
    }
    SetLighting(false);
    forcedLayer = -1;
    drawingCell = -1;
    std::fill(drawingOffset, drawingOffset + 3, 0.0);
    glPopMatrix();
}

// Edges, highlighted polygons and sites are three separate passes with their own switches; a
// lattice dimension outside 1 to 3 draws none of them.
void CGLViewWidget::DrawCell()
{
    CMolecule* m = molecule.data();
    CPBCData* pbc = m ? m->GetPBCData() : nullptr;
    if (!pbc || pbc->LatticeDimension() < 1 || pbc->LatticeDimension() > 3)
        return;
    const bool baseEdges = pbc->ShowCellEdges(), replicaEdges = pbc->ShowRepCellEdges();
    if (baseEdges || replicaEdges) {
        for (int cell = 0; cell < pbc->ReplicaCellCount(); ++cell) {
            const int type = pbc->ReplicaCellType(cell);
            // Outer-layer cells never get edges. Last-layer and interior cells follow the replica
            // switch, and the home cell follows its own.
            if (type == CPBCData::OuterLayerCell
                || ((type == CPBCData::LastDisplayedLayerCell || type == CPBCData::InteriorCell) && !replicaEdges)
                || (type == CPBCData::HomeCell && !baseEdges))
                continue;
            double t[3];
            pbc->ReplicaTranslation(cell, t, false);
            glPushMatrix();
            glTranslated(t[0], t[1], t[2]);
            for (int v = 0; v < pbc->VertexCount(); ++v) {
                const CPBCVert* vertex = pbc->VertexAt(v);
                if (!vertex)
                    continue;
                const bool drawn = pbc->IsVertexImageDrawn(cell, vertex);
                if (drawn) {
                    glColor3f(0.0f, 0.0f, 0.0f);
                    DrawSphereAt(vertex->Pos(), vertex->Size(), sphereSlices);
                }
                // A line has no surface of its own, so its normal is turned to the viewer for the
                // lighting.
                glNormal3d(toViewer[0], toViewer[1], toViewer[2]);
                for (int e = 0; e < vertex->EdgeCount(); ++e) {
                    const CPBCVert* target = vertex->EdgeTarget(e);
                    // One drawn end is enough: an edge is left out only when both its vertices
                    // are.
                    if (!target || !(drawn || pbc->IsVertexImageDrawn(cell, target)))
                        continue;
                    float rgba[4];
                    vertex->EdgeColor(e, rgba);
                    glColor4fv(rgba);
                    glBegin(GL_LINES);
                    glVertex3dv(vertex->Pos());
                    glVertex3dv(target->Pos());
                    glEnd();
                }
            }
            glPopMatrix();
        }
    }
    // Left out in selection mode, so the highlight cannot be picked in place of what lies behind
    // it.
    if (pbc->HighlightReduced() && renderMode != GL_SELECT) {
        const float emission[4] = {0.2f, 0.2f, 0.2f, 1.0f};
        const int count = pbc->MillerPointCount();
        for (int i = 0; i < count;) {
            // The points form one flat list of runs, and the first point of a run tells its
            // length. Seven points with 4 at index 0 and 3 at index 4 give two polygons. The
            // minimum of 1 keeps a zero count from looping forever.
            const int n = std::max(1, pbc->MillerCornerCount(i));
            std::vector<Vector3> polygon;
            for (int k = i; k < std::min(count, i + n); ++k) {
                const double* p = pbc->MillerPoint(k);
                polygon.push_back({{p[0], p[1], p[2]}});
            }
            DrawTranslucentPolygon(polygon, emission);
            i += n;
        }
    }
    if (pbc->ViewSpecialPosMode() != 0 && pbc->SitePointCount() > 0) {
        const float emission[4] = {0.4f, 0.4f, 0.0f, 1.0f};
        const int count = pbc->SitePointCount();
        for (int cell = 0; cell < pbc->ReplicaCellCount(); ++cell) {
            if (pbc->ReplicaCellType(cell) == CPBCData::OuterLayerCell)
                continue;
            double t[3];
            pbc->ReplicaTranslation(cell, t, false);
            glPushMatrix();
            glTranslated(t[0], t[1], t[2]);
            for (int i = 0; i < count;) {
                // Same run scheme as for the polygons above, but repeated in each cell that is not
                // in the outer layer. A run of one point becomes a small sphere; longer ones are
                // filled.
                const int n = std::max(1, pbc->SitePointTag(i));
                std::vector<Vector3> primitive;
                // A run reaching past the list keeps only the points it has.
                for (int k = i; k < std::min(count, i + n); ++k)
                    primitive.push_back(pbc->SitePoint(k));
                if (n == 1) {
                    glColor3f(0.4f, 0.4f, 0.0f);
                    DrawSphereAt(primitive.front().data(), 0.15, 10);
                } else {
                    DrawTranslucentPolygon(primitive, emission);
                }
                i += n;
            }
            glPopMatrix();
        }
    }
}

// Labels go on the home cell only, although the switch that turns them on is the one for replica
// edges.
void CGLViewWidget::DrawCellVertexLabels(GLFont* font)
{
    CMolecule* m = molecule.data();
    CPBCData* pbc = m ? m->GetPBCData() : nullptr;
    if (!font || !pbc || !pbc->ShowRepCellEdges())
        return;
    // A raster font is measured in pixels, so its size is converted with the current zoom.
    const double scale = font->IsRaster() ? unitsPerPixel : 7.0 / 720.0;
    for (int cell = 0; cell < pbc->ReplicaCellCount(); ++cell) {
        if (pbc->ReplicaCellType(cell) != CPBCData::HomeCell)
            continue;
        for (int v = 0; v < pbc->VertexCount(); ++v) {
            const CPBCVert* vertex = pbc->VertexAt(v);
            const QString name = vertex ? vertex->Label() : QString();
            if (name.isEmpty() || !pbc->IsVertexImageDrawn(cell, vertex))
                continue;
            const double w = font->Advance(name) * scale, h = font->Height() * scale;
            double p[3];
            // Moves the text towards the viewer until it clears the vertex sphere, by 0.5 for a
            // vertex of size 0.2, and then by half its width and half its height to centre it.
            for (int k = 0; k < 3; ++k)
                p[k] = vertex->Pos()[k] + (vertex->Size() + 0.3) * toViewer[k] + (w / 2.0) * leftVector[k]
                       + (h / 2.0) * down[k];
            glColor3f(0.99f, 0.99f, 0.99f);
            DrawText(font, name, p);
        }
    }
}
