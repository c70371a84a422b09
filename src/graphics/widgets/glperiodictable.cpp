/*
 * Draws the periodic table as lit balls with outlines and symbols, and turns mouse positions back
 * into atomic numbers. Places are given in table units, one per cell, with the origin in the
 * middle. resizeGL fits the table to the widget and saves the projection and viewport, on which
 * picking and the placing of bitmap text rely. Mouse handlers change m_CurrentElement and
 * m_Pressed and ask for an update, and paintGL draws from them.
 */
#include "graphics/widgets/glperiodictable.h"

#include "dialogs/preferences/prefdata.h"
#include "graphics/gl/glfont.h"
#include "graphics/gl/glmaterial.h"
#include "graphics/gl/glprimitives.h"
#include "graphics/surfaces/graphicdefs.h"
#include "graphics/view/displaydata.h"
#include "rbuilder/atoms/element.h"

#include <QApplication>
#include <QMouseEvent>

#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double HalfWidth = 9.1;
constexpr double HalfHeight = 4.6;
constexpr double TableAspect = 18.2 / 9.2;
constexpr int LastTableElement = 116;
constexpr double VectorFontScale = 1.0 / 60.0;

bool HasCell(const CElementData& e)
{
    // A negative row or column marks an element that is not drawn.
    return e.paletteRow >= 0 && e.paletteColumn >= 0;
}

void ApplyMaterial(const CGLMaterial& m)
{
    glMaterialfv(GL_FRONT, GL_SPECULAR, m.specular);
    glMaterialfv(GL_FRONT, GL_AMBIENT, m.ambient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, m.diffuse);
    glMaterialfv(GL_FRONT, GL_EMISSION, m.emission);
}

void Grey(float* rgba, float value)
{
    rgba[0] = rgba[1] = rgba[2] = value;
    rgba[3] = 1.0f;
}

} // namespace

CGLPeriodicTable::CGLPeriodicTable(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : RGLWidget(parent, name, flags)
{
    // Without tracking, Qt sends move events just while a button is held, and hovering would show
    // nothing.
    setMouseTracking(true);
}

CGLPeriodicTable::~CGLPeriodicTable()
{
    makeCurrent();
    m_CurrentElement = -1;
    m_GraphicDefs = nullptr;
}

void CGLPeriodicTable::SetGraphicDefs(CGraphicDefs* defs)
{
    m_GraphicDefs = defs;
    if (isVisible())
        update();
}

void CGLPeriodicTable::DimColor(const float* rgba, float* out)
{
    // Exact black cannot get darker, so it is lightened to 0.1 to keep the marked cell visible.
    // Other colours lose 0.1 per channel and stop at 0: (0.5, 0.05, 1) becomes (0.4, 0, 0.9).
    const bool black = rgba[0] == 0.0f && rgba[1] == 0.0f && rgba[2] == 0.0f;
    for (int k = 0; k < 3; ++k)
        out[k] = std::clamp(rgba[k] + (black ? 0.1f : -0.1f), 0.0f, 1.0f);
    out[3] = rgba[3];
}

void CGLPeriodicTable::SetBackgroundColor(float red, float green, float blue, float alpha)
{
    makeCurrent();
    m_Background[0] = red;
    m_Background[1] = green;
    m_Background[2] = blue;
    m_Background[3] = alpha;
    DimColor(m_Background, m_DimmedBackground);
    if (isVisible())
        update();
}

int CGLPeriodicTable::ElementAt(int row, int column)
{
    if (row < 0 || column < 0 || row >= Rows || column >= Columns)
        return -1;
    for (int z = 1; z <= LastTableElement; ++z) {
        const CElementData& e = ElementRecord(z);
        if (e.paletteRow == row && e.paletteColumn == column)
            return z;
    }
    return -1;
}

// The pick follows the drawn cells exactly (row r spans y 3.5 - r to
// 4.5 - r, column c spans x c - 9 to c - 8); offsets of 4.6 and 9.1 would
// give each cell's bottom and right tenth to its neighbour.
int CGLPeriodicTable::ElementAtPoint(double x, double y)
{
    // The point (-8.5, 4.0) gives row floor(0.5) = 0 and column floor(0.5) = 0. A point on a
    // shared edge goes to the cell below or to the right: y 3.5 gives row 1.
    const double row = std::floor(4.5 - y);
    const double column = std::floor(x + 9.0);
    // Tested as doubles, since converting an out-of-range value to int is undefined; the negated
    // form turns NaN away too.
    if (!(row >= 0.0 && row < Rows && column >= 0.0 && column < Columns))
        return -1;
    return ElementAt(int(row), int(column));
}

void CGLPeriodicTable::UnprojectPoint(const double* window, double* table) const
{
    // Widget y runs down from the top and OpenGL y up from the bottom: in a viewport 460 high, 10
    // becomes 450.
    gluUnProject(window[0], m_Viewport[3] - window[1], window[2], m_ModelView, m_Projection, m_Viewport,
                 &table[0], &table[1], &table[2]);
}

void CGLPeriodicTable::ProjectPoint(const double* table, double* window) const
{
    gluProject(table[0], table[1], table[2], m_ModelView, m_Projection, m_Viewport, &window[0], &window[1],
               &window[2]);
    window[1] = m_Viewport[3] - window[1];
}

void CGLPeriodicTable::initializeGL()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClearDepth(1.0);
    // The fourth value 0 makes this a direction, so every ball is lit from the same upper left
    // side.
    const float position[4] = {-1.0f, 1.0f, 1.0f, 0.0f};
    float ambient[4], diffuse[4], specular[4], black[4];
    Grey(ambient, 0.35f);
    Grey(diffuse, 1.0f);
    Grey(specular, 0.85f);
    Grey(black, 0.0f);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glEnable(GL_LIGHT0);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    glEnable(GL_LIGHTING);
    glDisable(GL_NORMALIZE);
    float materialSpecular[4];
    Grey(materialSpecular, 0.99f);
    glMaterialfv(GL_FRONT, GL_SPECULAR, materialSpecular);
    glMaterialf(GL_FRONT, GL_SHININESS, 100.0f);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

void CGLPeriodicTable::resizeGL(int w, int h)
{
    if (w < 1 || h < 1) {
        qWarning("CGLPeriodicTable::resizeGL( %d, %d ) invalid dimensions", w, h);
        return;
    }
    double x = HalfWidth;
    double y = HalfHeight;
    // A ratio below 1 means the widget is too narrow, so the height grows to keep cells square. At
    // 910 by 920 the ratio is 0.5 and y becomes 9.2: 18.2 by 18.4 units at 50 pixels each.
    const double ratio = (double(w) / double(h)) / TableAspect;
    if (ratio < 1.0)
        y = HalfHeight / ratio;
    else
        x = HalfWidth * ratio;
    m_Box[0] = -x;
    m_Box[1] = x;
    m_Box[2] = -y;
    m_Box[3] = y;
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // z from -1.1 to 1.1 stays visible, which covers the cell fill at -0.5 and the symbols at up
    // to 1.0.
    glOrtho(-x, x, -y, y, -1.1, 1.1);
    glMatrixMode(GL_MODELVIEW);
    m_Viewport[0] = 0;
    m_Viewport[1] = 0;
    m_Viewport[2] = w;
    m_Viewport[3] = h;
    glGetDoublev(GL_PROJECTION_MATRIX, m_Projection);
    const double origin[3] = {0.0, 0.0, 0.0};
    const double unit[3] = {1.0, 0.0, 0.0};
    double a[3], b[3];
    // ProjectPoint reads m_Viewport and m_Projection, so both must be filled first.
    ProjectPoint(origin, a);
    ProjectPoint(unit, b);
    const double distance = std::hypot(b[0] - a[0], b[1] - a[1]);
    // DrawSymbols divides by this, so it must not be 0.
    m_PixelsPerUnit = distance > 0.0 ? distance : 1.0;
}

void CGLPeriodicTable::paintGL()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    const float* clear = isEnabled() ? m_Background : m_DimmedBackground;
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (isEnabled() && m_CurrentElement > 0) {
        const CElementData& e = ElementRecord(m_CurrentElement);
        CGLMaterial cell;
        if (m_Pressed) {
            cell.SetAmbient(0.35f, 0.35f, 0.35f, 1.0f);
            cell.SetDiffuse(0.35f, 0.35f, 0.35f, 1.0f);
        } else {
            cell.SetAmbient(m_DimmedBackground[0], m_DimmedBackground[1], m_DimmedBackground[2], 1.0f);
            cell.SetDiffuse(m_DimmedBackground[0], m_DimmedBackground[1], m_DimmedBackground[2], 1.0f);
        }
        ApplyMaterial(cell);
        const double x0 = e.paletteColumn - 9.0;
        const double y0 = 4.5 - e.paletteRow;
        glNormal3d(0.0, 0.0, 1.0);
        // The fill lies at z -0.5, behind the outlines at 0. Its corners run counterclockwise, or
        // back-face culling would remove it.
        glBegin(GL_QUADS);
        glVertex3d(x0, y0 - 1.0, -0.5);
        glVertex3d(x0 + 1.0, y0 - 1.0, -0.5);
        glVertex3d(x0 + 1.0, y0, -0.5);
        glVertex3d(x0, y0, -0.5);
        glEnd();
    }

    CGraphicDefs* defs = m_GraphicDefs.data();
    if (!defs) {
        CGLMaterial plain;
        plain.SetSpecular(1.0f, 1.0f, 1.0f, 1.0f);
        plain.SetAmbient(0.35f, 0.35f, 0.35f, 1.0f);
        plain.SetDiffuse(0.35f, 0.35f, 0.35f, 1.0f);
        ApplyMaterial(plain);
    }
    GLSphere* ball = GetSphere(0.4, 28, GLSphereFactory::DerivedStacks(28), GLU_FILL);
    for (int z = 1; z <= LastTableElement; ++z) {
        const CElementData& e = ElementRecord(z);
        if (!HasCell(e))
            continue;
        if (defs && z <= 115) {
            CGLMaterial material;
            defs->GetElementMaterial(z, material);
            ApplyMaterial(material);
        }
        if (ball) {
            glPushMatrix();
            glTranslated(e.paletteColumn - 8.5, 4.0 - e.paletteRow, 0.0);
            ball->Draw();
            glPopMatrix();
        }
    }

    glEnable(GL_BLEND);
    DrawCellOutlines();
    DrawSymbols();
}

void CGLPeriodicTable::DrawCellOutlines()
{
    glDisable(GL_LIGHTING);
    glColor4f(0.8f, 0.8f, 0.8f, 1.0f);
    glBegin(GL_LINES);
    for (int z = 1; z <= LastTableElement; ++z) {
        const CElementData& e = ElementRecord(z);
        if (!HasCell(e))
            continue;
        const double left = e.paletteColumn - 9.0;
        const double top = 4.5 - e.paletteRow;
        // Bit 1 is the top edge, 2 the left, 8 the right, and 4 or 16 the bottom. A value of 11 =
        // 1 + 2 + 8 draws top, left and right.
        const unsigned edges = e.paletteBorders;
        if (edges & 1) {
            glVertex3d(left, top, 0.0);
            glVertex3d(left + 1.0, top, 0.0);
        }
        if (edges & 2) {
            glVertex3d(left, top, 0.0);
            glVertex3d(left, top - 1.0, 0.0);
        }
        if (edges & 8) {
            glVertex3d(left + 1.0, top, 0.0);
            glVertex3d(left + 1.0, top - 1.0, 0.0);
        }
        if (edges & (4 | 16)) {
            glVertex3d(left, top - 1.0, 0.0);
            glVertex3d(left + 1.0, top - 1.0, 0.0);
        }
    }
    glEnd();
    // initializeGL enables lighting just once, so it has to be restored here for the next repaint.
    glEnable(GL_LIGHTING);
}

void CGLPeriodicTable::DrawSymbols()
{
    const CDisplayData* display = GlobalPrefData()->GetDisplayData();
    if (!display)
        return;
    const unsigned colour = display->m_FontColor;
    GLFont* font = GetFont(display->m_FontStyle, display->m_FontSize, display->FontFilename(), colour, 0, 0.0);
    if (!font || !font->HasFont())
        return;
    // Red, green and blue are packed from high byte to low: 0xFF8000 gives 1, 0.502, 0. The colour
    // must be set before glRasterPos3d, which captures it for a bitmap.
    const float rgba[4] = {((colour >> 16) & 0xff) / 255.0f, ((colour >> 8) & 0xff) / 255.0f,
                           (colour & 0xff) / 255.0f, 1.0f};
    glMaterialfv(GL_FRONT, GL_AMBIENT, rgba);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, rgba);
    glColor4fv(rgba);
    for (int z = 1; z <= LastTableElement; ++z) {
        const CElementData& e = ElementRecord(z);
        if (!HasCell(e))
            continue;
        const QString symbol = QString::fromLatin1(e.symbol);
        const double cx = e.paletteColumn - 8.5;
        const double cy = 4.0 - e.paletteRow;
        if (font->IsVector()) {
            glPushMatrix();
            // Half the text size is taken off the cell centre. An advance of 30 font units is 30 /
            // 60 = 0.5 of a cell, so the text starts 0.25 left of centre.
            glTranslated(cx - font->Advance(symbol) * VectorFontScale / 2.0,
                         cy - font->Height() * VectorFontScale / 2.0, 0.8);
            glScaled(VectorFontScale, VectorFontScale, VectorFontScale);
            font->Render(symbol);
            glPopMatrix();
        } else {
            // Bitmap sizes are in pixels: 20 pixels at 50 per unit are 0.4, so the text starts 0.2
            // left of centre.
            glRasterPos3d(cx - font->Advance(symbol) / 2.0 / m_PixelsPerUnit,
                          cy - font->Height() / 2.0 / m_PixelsPerUnit, 1.0);
            font->Render(symbol);
        }
    }
    glDisable(GL_TEXTURE_2D);
}

int CGLPeriodicTable::ElementAtWindow(const QPoint& point) const
{
    // The projection is parallel, so any depth gives the same x and y. m_ModelView has to match
    // the identity that paintGL loads, or picks would miss the drawn cells.
    const double window[3] = {double(point.x()), double(point.y()), 0.0};
    double table[3];
    UnprojectPoint(window, table);
    return ElementAtPoint(table[0], table[1]);
}

void CGLPeriodicTable::mousePressEvent(QMouseEvent*)
{
    if (!isEnabled())
        return;
    makeCurrent();
    raise();
    m_Pressed = true;
    m_PressTimer.start();
    update();
}

void CGLPeriodicTable::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isEnabled())
        return;
    m_Pressed = false;
    // With a double-click interval of 400 ms the release must come within 200 ms to select; a
    // slower one merely clears the pressed look. The element is the one under the release, not the
    // press.
    if (m_PressTimer.isValid() && m_PressTimer.elapsed() <= QApplication::doubleClickInterval() / 2) {
        const int element = ElementAtWindow(event->pos());
        if (element != -1)
            emit elementSelected(element);
    }
    update();
}

void CGLPeriodicTable::mouseMoveEvent(QMouseEvent* event)
{
    if (!isEnabled())
        return;
    const int element = ElementAtWindow(event->pos());
    // Moves within one cell send nothing. Leaving for an empty spot sends -1, which lets a
    // listener clear its text.
    if (element == m_CurrentElement)
        return;
    m_CurrentElement = element;
    emit mouseOnElement(element);
    update();
}
