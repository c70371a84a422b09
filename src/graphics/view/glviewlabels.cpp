/*
 * Builds the text label of each visible atom and draws it in front of the atom. DrawLabels runs
 * the pass: it fetches the font and sets the colour once, then walks the atoms, cell by cell in a
 * periodic model. DrawAtomLabel gets the string from AtomLabelText, works out a centred start
 * point and leaves the rendering to DrawText. The shift of the current cell travels in the member
 * drawingOffset, so it must be set before a cell's atoms and zeroed afterwards.
 */
#include "graphics/view/glviewwidget.h"

#include "dialogs/preferences/chargedata.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/gl/glfont.h"
#include "graphics/surfaces/graphicdefs.h"
#include "graphics/view/displaydata.h"
#include "graphics/windows/graphicview.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/atoms/mmdata.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"

#include <GL/glu.h>

#include <cmath>

namespace {

// Turns vector font units into model units: an advance of 72 becomes 0.7. DrawText scales and
// DrawAtomLabel measures by it, so both must use the same factor or labels lose their centring.
const double VectorFontScale = 7.0 / 720.0;

} // namespace

// Also leaves the GL colour set for the text that follows. Null means no usable font, and
// DrawLabels then draws no text.
GLFont* CGLViewWidget::LabelFont()
{
    GLFont* font = nullptr;
    if (!displayData) {
        font = GetFont(3, 18, QString(), 0, 0, 0.0);
        glColor3f(0.0f, 0.0f, 0.0f);
    } else {
        int style = displayData->m_FontStyle;
        if (capturing && style != 2 && style != 3)
            style = 3; // raster fonts do not follow the tiles of a capture
        const unsigned colour = displayData->m_FontColor;
        font = GetFont(style, displayData->m_FontSize, displayData->FontFilename(), colour, 0, 0.0);
        // Bits above the low 24 are ignored: 0xff8000 gives 1.0, 0.502, 0.0.
        glColor3f(((colour >> 16) & 0xff) / 255.0f, ((colour >> 8) & 0xff) / 255.0f, (colour & 0xff) / 255.0f);
    }
    return font && font->HasFont() ? font : nullptr;
}

void CGLViewWidget::DrawText(GLFont* font, const QString& text, const double* position)
{
    if (!font || text.isEmpty())
        return;
    if (font->IsVector()) {
        double window[3];
        // Vector glyphs are geometry and would turn with the model, so the point is carried over
        // to the frame of an identity matrix and the text drawn there, facing the viewer.
        Project(position, window);
        double eye[3];
        Unproject(window, eye, true);
        glPushMatrix();
        glLoadIdentity();
        glTranslated(eye[0], eye[1], eye[2]);
        glScaled(VectorFontScale, VectorFontScale, 1.0);
        glNormal3d(0.0, 0.0, 1.0);
        font->Render(text);
        glPopMatrix();
    } else {
        // glRasterPos3dv fixes the raster colour, lighting included, so colour and normal must be
        // set before it.
        glNormal3d(toViewer[0], toViewer[1], toViewer[2]);
        glRasterPos3dv(position);
        font->Render(text);
    }
}

// Tag 5, symbol C, charge -0.123 and descriptor R give "R-5C(-0.123)"; a descriptor alone gives
// "R" without the dash. An empty result means no label.
QString CGLViewWidget::AtomLabelText(const CAtom* atom, int cell) const
{
    QString text;
    const int z = atom->AtomicNumber();
    const int highlight = AtomHighlight(atom, cell);
    if (highlight != 0 && atom->HasMarks())
        text += atom->GetMarks().ActiveLabelTextOf(&viewKey, atom->Tag());
    if (displayData && displayData->m_ShowTags && !displayData->TagExcluded(z)) {
        const bool marked = atom->HasMarks()
                            && (atom->GetMarks().AnyHighlightedAndActive() || atom->GetMarks().AnySelectedAndActive());
        if (!marked)
            text += QStringLiteral("%1").arg(atom->Tag());
    }
    if (displayData && displayData->m_ShowSymbols && !displayData->SymbolExcluded(z))
        text += GlobalPrefData()->GetGraphicDefs()->ElementSymbol(z);
    const CMolecule* m = molecule.data();
    if (chargeData && chargeData->active && chargeData->settings.showNumbers && chargeData->chargeKind != 7 && m
        && !m->IsModified() && atom->HasMMData()) {
        const double q = atom->GetMMData().Charge(chargeData->chargeKind);
        // HUGE_VAL marks a missing charge and would otherwise be printed as infinity.
        if (q != HUGE_VAL)
            text += QStringLiteral("(%1)").arg(q, 0, 'f', 3);
    }
    // Replica labels (cell 0 or more) leave the NMR value out.
    if (graphicView && cell < 0) {
        const double value = graphicView->NmrValueOfAtom(atom);
        if (value != HUGE_VAL)
            text += QStringLiteral("(%1)").arg(value, 0, 'f', 2);
    }
    if (displayData && displayData->m_ShowStereochemistry
        && (atom->m_RSDescriptor == 'R' || atom->m_RSDescriptor == 'S')) {
        const QChar letter(atom->m_RSDescriptor);
        text = text.isEmpty() ? QString(letter) : QString(letter) + QLatin1Char('-') + text;
    }
    return text;
}

void CGLViewWidget::DrawAtomLabel(GLFont* font, CAtom* atom, int cell)
{
    const QString text = AtomLabelText(atom, cell);
    if (text.isEmpty())
        return;
    const double scale = font->IsRaster() ? unitsPerPixel : VectorFontScale;
    const double w = font->Advance(text) * scale;
    const double h = font->Height() * scale;
    const double offset = AtomRadius(atom) + 0.35;
    double p[3];
    AtomPosition(atom, p);
    // Text starts at its lower left corner, so it moves left and down by half its size: 40 raster
    // pixels at 0.02 units each give w = 0.8 and a shift of 0.4. The step towards the viewer keeps
    // the label in front of the atom's sphere.
    for (int k = 0; k < 3; ++k)
        p[k] += drawingOffset[k] + offset * toViewer[k] + (w / 2.0) * leftVector[k] + (h / 2.0) * down[k];
    // Stacked on the name loaded by DrawLabels, so a hit carries the atom's tag. The cast would
    // turn a negative tag into a huge name, hence the 0.
    glPushName(GLuint(std::max(atom->Tag(), 0)));
    DrawText(font, text, p);
    glPopName();
}

void CGLViewWidget::DrawLabels()
{
    CMolecule* m = molecule.data();
    if (!m || !m->GetAtomList())
        return;
    glLoadName(GLNameMolecule);
    GLFont* font = LabelFont();
    CAtomList* list = m->GetAtomList();
    const bool groupsHidden = list->HasHiddenGroups();
    const CPBCData* pbc = m->GetPBCData();
    if (pbc && pbc->LatticeDimension() > 0) {
        if (font) {
            const int level = pbc->RepContentsView();
            for (int cell = 0; cell < pbc->ReplicaCellCount(); ++cell) {
                const int type = pbc->ReplicaCellType(cell);
                // The home cell passes at every level. Other cells are skipped at level 0, and at
                // levels 2 to 4 when that level's style is 4, the style that also excludes single
                // atoms below.
                if (type != CPBCData::HomeCell
                    && (level == 0 || (level >= 2 && level <= 4 && displayData
                                       && ((level == 2 && displayData->m_LowStyle == 4)
                                           || (level == 3 && displayData->m_MediumStyle == 4)
                                           || (level == 4 && displayData->m_HighStyle == 4)))))
                    continue;
                double t[3];
                pbc->ReplicaTranslation(cell, t, false);
                std::copy(t, t + 3, drawingOffset);
                drawingCell = cell;
                for (int i = 0; i < list->Count(); ++i) {
                    CAtom* atom = list->AtomAt(i);
                    if (!atom || !IsAtomShown(atom, groupsHidden) || AtomStyle(atom) == 4 || IsClipped(atom, true))
                        continue;
                    const double* p = atom->Position();
                    if (!pbc->IsReplicaAtomShown(cell, p[0] + t[0], p[1] + t[1], p[2] + t[2]))
                        continue;
                    // The home cell passes its index too, so no label in a periodic model shows an
                    // NMR value.
                    DrawAtomLabel(font, atom, cell);
                }
            }
            // Without this reset, later drawing that reads the offset would land in the last cell.
            drawingCell = -1;
            std::fill(drawingOffset, drawingOffset + 3, 0.0);
            DrawCellVertexLabels(font);
        }
        glLoadName(GLNameNone);
        glDisable(GL_TEXTURE_2D);
        return;
    }
    if (font) {
        for (int i = 0; i < list->Count(); ++i) {
            CAtom* atom = list->AtomAt(i);
            if (!atom || !IsAtomShown(atom, groupsHidden) || AtomStyle(atom) == 4 || IsClipped(atom, true))
                continue;
            DrawAtomLabel(font, atom, -1);
        }
    }
    glLoadName(GLNameNone);
    glDisable(GL_TEXTURE_2D);
}
