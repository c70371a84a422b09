// The rubber band of the molecule view: while the view window's atom
// selection editor is in its rubber-band mode, a left-button drag spans a
// rectangle, and the atoms inside it go to the editor at the release.

#include "graphics/view/glviewwidget.h"

#include "dialogs/atomlist/atomselectionwidget.h"
#include "graphics/windows/graphicview.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"

#include <vector>

namespace {
bool RubberBandActive(const CGraphicView* view)
{
    const CAtomSelectionWidget* editor = view ? view->AtomSelectionWidget() : nullptr;
    return editor && editor->RubberbandSelectionActive();
}

// Only the cleared rectangle means no band: a band dragged up and left
// passes through a corner one pixel off, which is null to the toolkit.
bool BandBegun(const QRect& band)
{
    return band != QRect();
}
} // namespace

bool CGLViewWidget::BeginRubberBand(const QPoint& point)
{
    if (!RubberBandActive(graphicView)) {
        ClearRubberBand();
        return false;
    }
    rubberBand = QRect(point, point);
    update();
    return true;
}

bool CGLViewWidget::MoveRubberBand(const QPoint& point)
{
    if (!RubberBandActive(graphicView) || !BandBegun(rubberBand)) {
        ClearRubberBand();
        return false;
    }
    rubberBand.setBottomRight(point);
    update();
    return true;
}

bool CGLViewWidget::EndRubberBand(const QPoint* point)
{
    bool used = false;
    CMolecule* m = molecule.data();
    // A band never begun (or already ended): nothing to select.
    if (RubberBandActive(graphicView) && BandBegun(rubberBand) && m) {
        if (point)
            rubberBand.setBottomRight(*point);
        QRect band = rubberBand.normalized();
        if (band.width() == 0)
            band.setWidth(1);
        if (band.height() == 0)
            band.setHeight(1);
        if (band.left() >= 0 && band.top() >= 0) {
            const double corners[4][3] = {{double(band.left()), double(band.top()), 0.0},
                                          {double(band.right()), double(band.top()), 0.0},
                                          {double(band.right()), double(band.bottom()), 0.0},
                                          {double(band.left()), double(band.bottom()), 0.0}};
            double model[4][3];
            for (int i = 0; i < 4; ++i)
                Unproject(corners[i], model[i]);
            const double direction[3] = {viewDir[0], viewDir[1], viewDir[2]};
            const QList<CRepAtom> inside
                = m->AtomsInRubberBand(graphicView, model[0], model[1], model[2], model[3], direction);
            if (!inside.isEmpty()) {
                std::vector<CAtom*> atoms;
                for (const CRepAtom& record : inside)
                    atoms.push_back(record.atom);
                graphicView->AtomSelectionWidget()->SelectInRectangle(atoms);
                if (isVisible())
                    updateGL();
                used = true;
            }
        }
    }
    ClearRubberBand();
    return used;
}

void CGLViewWidget::ClearRubberBand()
{
    rubberBand = QRect();
    update();
}

void CGLViewWidget::DrawRubberBand()
{
    const QRect band = rubberBand.normalized();
    if (renderMode == GL_SELECT || rubberBand.isNull() || band.width() < 2 || band.height() < 2 || band.left() < 0
        || band.top() < 0)
        return;
    const double corners[4][3] = {{double(band.left()), double(band.top()), 0.0},
                                  {double(band.right()), double(band.top()), 0.0},
                                  {double(band.right()), double(band.bottom()), 0.0},
                                  {double(band.left()), double(band.bottom()), 0.0}};
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0xAAAA);
    glColor3f(0.0f, 0.0f, 0.0f);
    glNormal3d(toViewer[0], toViewer[1], toViewer[2]);
    glBegin(GL_LINE_LOOP);
    for (const auto& corner : corners) {
        double model[3];
        Unproject(corner, model);
        glVertex3dv(model);
    }
    glEnd();
    glPopAttrib();
}
