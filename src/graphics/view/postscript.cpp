/*
 * Writes the molecule of one view as an Encapsulated PostScript drawing. WritePS projects the
 * atoms to window coordinates, sorts them from far to near, fits the drawing to the page and then
 * writes header, prolog and page; each step uses what the one before left in the members, so their
 * order is fixed. Nearer things are painted over farther ones, which takes the place of a depth
 * buffer. Text gathers in m_Output through Print and Line and goes to a QSaveFile in large pieces,
 * so an existing file is replaced only when the whole output succeeded.
 */
#include "graphics/view/postscript.h"

#include "dialogs/plots/viewvibdata.h"
#include "dialogs/preferences/chargedata.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/surfaces/graphicdefs.h"
#include "graphics/view/displaydata.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "main/app/product.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/mmdata.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/error.h"
#include "utils/core/messagebox.h"
#include "utils/text/fileutil.h"

#include <QDateTime>
#include <QLocale>
#include <QSaveFile>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <limits>

namespace {

const char PostscriptErrorSource[] = "CPrintDialog::WritePS()";
const char PostscriptWarningCaption[] = "Generate Postscript";
// Written to the file whenever this much has gathered.
const int PostscriptChunkBytes = 1 << 20;

// Control characters become blanks, so that no text ends a comment line or
// a string early.
QString PostscriptPlainText(QString text)
{
    for (QChar& c : text) {
        // Tabs, line feeds and carriage returns fall in this category. Each is replaced one for
        // one, so "a", a line feed and "b" become "a b" and the length is kept.
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return text;
}

// Text inside a "(...)" string of the header, where a backslash or an
// unpaired parenthesis would change the program.
QString PostscriptStringText(const QString& text)
{
    QString escaped;
    for (const QChar c : PostscriptPlainText(text)) {
        // For example a(b) is written as a\(b\), and a single backslash as two.
        if (c == QLatin1Char('\\') || c == QLatin1Char('(') || c == QLatin1Char(')'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

// Climbs from the widget through its parents to the first window title that is not empty; the
// result is empty when there is none.
QString PostscriptNearestCaption(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (!widget->windowTitle().isEmpty())
            return widget->windowTitle();
    }
    return QString();
}

// One procedure of the prolog. WriteProlog adds the first tab and the line ends, so the body holds
// bare lines.
struct PostscriptProcedure
{
    const char* name;
    bool spacedClosing; // "} def" rather than "}def"
    std::vector<const char*> body; // a leading "\t" marks a second tab
};

// Arguments are taken off the PostScript stack, so a body names them in the reverse of the order
// in which the drawing code writes them: DrawAtom writes colour, x, y and radius, and
// drawStrokedCircle defines rad first and circleColor last. Changing one side means changing the
// other.
const std::vector<PostscriptProcedure>& PostscriptProcedures()
{
    // Names such as colorBlack and boundingBoxLeft are defined only later, in WritePage. That
    // works because PostScript looks a name up when the procedure runs. drawStrokedLine gets its
    // dark edge by stroking the line twice: in black at full width, then in colour at a width
    // smaller by strokeLineWidth.
    static const std::vector<PostscriptProcedure> procedures = {
        {"drawStrokedCircle", false,
         {"/rad exch def", "/ypos exch def", "/xpos exch def", "/circleColor exch def", "xpos ypos rad 0 360 arc",
          "gsave", "\tcircleColor setrgbcolor", "\tfill", "grestore", "strokeLineWidth setlinewidth",
          "0 0 0 setrgbcolor", "stroke"}},
        {"drawSimpleCircle", false,
         {"/rad exch def", "/ypos exch def", "/xpos exch def", "/circleColor exch def", "xpos ypos rad 0 360 arc",
          "circleColor setrgbcolor", "fill"}},
        {"drawWireAtom", false,
         {"/ypos exch def", "/xpos exch def", "/lineColor exch def", "1 setlinewidth", "lineColor setrgbcolor",
          "xpos ypos wireAtomSize add moveto", "xpos ypos wireAtomSize sub lineto", "stroke",
          "xpos wireAtomSize add ypos moveto", "xpos wireAtomSize sub ypos lineto", "stroke"}},
        {"drawStrokedLine", false,
         {"setlinecap", "setdash", "/lineWidth exch def", "/y2 exch def", "/x2 exch def", "/y1 exch def",
          "/x1 exch def", "/bondColor exch def", "gsave", "\tcolorBlack setrgbcolor", "\tlineWidth setlinewidth",
          "\tx1 y1 moveto", "\tx2 y2 lineto", "\tstroke", "grestore", "lineWidth strokeLineWidth sub setlinewidth",
          "bondColor setrgbcolor", "x1 y1  moveto", "x2 y2  lineto", "stroke", "solid setdash"}},
        {"drawSimpleLine", false,
         {"setlinecap", "setdash", "setlinewidth", "/y2 exch def", "/x2 exch def", "/y1 exch def", "/x1 exch def",
          "/bondColor exch def", "bondColor setrgbcolor", "x1 y1 moveto", "x2 y2 lineto", "stroke",
          "solid setdash"}},
        {"drawTriangle", false,
         {"/y3 exch def", "/x3 exch def", "/y2 exch def", "/x2 exch def", "/y1 exch def", "/x1 exch def",
          "/triangleColor exch def", "x1 y1 moveto", "x2 y2 lineto", "x3 y3 lineto", "closepath", "gsave",
          "\ttriangleColor setrgbcolor", "\tfill", "grestore", "strokeLineWidth setlinewidth",
          "colorBlack setrgbcolor", "stroke"}},
        {"drawSimpleBox", true,
         {"setlinewidth", "/y2 exch def", "/x2 exch def", "/y1 exch def", "/x1 exch def", "/boxColor exch def",
          "0 setlinejoin", "boxColor setrgbcolor", "x1 y1 x2 x1 sub y2 y1 sub rectstroke"}},
        {"drawRSimpleBox", true,
         {"setlinewidth", "/height exch def", "/width exch def", "/y exch def", "/x exch def", "/boxColor exch def",
          "0 setlinejoin", "boxColor setrgbcolor", "x y width height rectstroke"}},
        {"drawCenteredText", false,
         {"/fontheight exch def", "/textfont exch def", "/ypos exch def", "/xpos exch def", "/label exch def",
          "textfont setfont", "label stringwidth", "/lheight exch def", "/lwidth exch def", "colorBlack setrgbcolor",
          "xpos lwidth 0.5 mul sub ypos fontheight 0.5 mul sub moveto", "label show", "newpath"}},
        {"drawLeftJustifiedText", false,
         {"/line_num exch def", "/line_height exch def", "/textfont exch def", "/ypos exch def", "/xpos exch def",
          "/label exch def", "textfont setfont", "label stringwidth", "/lheight exch def", "/lwidth exch def",
          "colorBlack setrgbcolor", "xpos ypos line_height line_num mul sub moveto", "label show", "newpath"}},
        {"drawBackground", true,
         {"colorBackground setrgbcolor",
          "boundingBoxLeft boundingBoxBottom boundingBoxWidth boundingBoxHeight rectfill"}},
        {"drawBorder", true,
         {"/left boundingBoxLeft halfBorderWidth add def", "/bottom boundingBoxBottom halfBorderWidth add def",
          "/width boundingBoxWidth halfBorderWidth 2 mul sub def",
          "/height boundingBoxHeight halfBorderWidth 2 mul sub def",
          "colorBlack left bottom width height borderLineWidth drawRSimpleBox"}},
    };
    return procedures;
}

CGraphicDefs* PostscriptGraphicDefs()
{
    return GlobalPrefData()->GetGraphicDefs();
}

} // namespace

CPostscript::CPostscript(const QString& fileName) : m_FileName(fileName)
{
    Reset();
}

CPostscript::~CPostscript() = default;

// Brings the object back to its state after construction, except that the file name stays. The
// views are dropped, so AddView must be called again. The date line is fixed here, not when the
// file is written.
void CPostscript::Reset()
{
    m_File.reset();
    m_Output.clear();
    m_OutputFailed = false;
    m_Pages.clear();
    m_Atoms.clear();
    m_AtomIndex.clear();
    m_Shown.clear();
    m_View = nullptr;
    m_Title.clear();
    m_CreatorLine = QStringLiteral("Created by ") + ProductFullVersionString();
    m_DateLine = QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    m_ColorOutput = true;
    m_PrintBackground = true;
    m_PrintBorder = true;
    m_PrintHeader = true;
    // HUGE_VAL marks the layout as not yet computed; SetPageDimensions must run before PagePoint
    // or the headers can use these values.
    m_PageScale = m_BoxLeft = m_BoxBottom = m_BoxRight = m_BoxTop = HUGE_VAL;
    m_XOffset = m_YOffset = m_PointsPerPixel = HUGE_VAL;
}

// Views are only collected here. WritePS insists on exactly one and reports any other number as an
// error.
void CPostscript::AddView(CGLViewWidget* view)
{
    m_Pages.emplace_back(view);
}

std::vector<int> CPostscript::DepthOrder(const std::vector<double>& depths)
{
    const int n = int(depths.size());
    std::vector<int> order(static_cast<size_t>(n));
    if (n == 0)
        return order;
    // current[p]: the entry now at position p, as the swaps left it. The tree
    // keeps, per range of positions, the first position of largest depth;
    // positions already placed drop out (-1).
    std::vector<int> current(static_cast<size_t>(n));
    for (int p = 0; p < n; ++p)
        current[size_t(p)] = p;
    // The leaf count is rounded up to a power of two, so node k has its children at 2k and 2k + 1
    // and position p sits at leaves + p. Five depths give 8 leaves and 16 slots; the unused leaves
    // hold -1.
    int leaves = 1;
    while (leaves < n)
        leaves *= 2;
    std::vector<int> tree(size_t(2 * leaves), -1);
    // Picks the better of two positions, not entries. A -1 loses to any position, and of equal
    // depths the lower position wins.
    const auto better = [&](int a, int b) {
        if (a < 0)
            return b;
        if (b < 0)
            return a;
        const double da = depths[size_t(current[size_t(a)])], db = depths[size_t(current[size_t(b)])];
        if (db > da)
            return b;
        if (da > db)
            return a;
        return std::min(a, b);
    };
    // Sets or clears one leaf and then recomputes just the nodes on its way up to the root.
    const auto update = [&](int position, bool present) {
        int node = leaves + position;
        tree[size_t(node)] = present ? position : -1;
        for (node /= 2; node >= 1; node /= 2)
            tree[size_t(node)] = better(tree[size_t(2 * node)], tree[size_t(2 * node + 1)]);
    };
    for (int p = 0; p < n; ++p)
        tree[size_t(leaves + p)] = p;
    for (int node = leaves - 1; node >= 1; --node)
        tree[size_t(node)] = better(tree[size_t(2 * node)], tree[size_t(2 * node + 1)]);
    for (int i = 0; i < n; ++i) {
        // The root holds the position of the largest depth left. It cannot be -1, since only i
        // positions have been taken out so far.
        const int j = tree[1];
        order[size_t(i)] = current[size_t(j)];
        if (j != i) {
            // The entry displaced from position i moves to j. This has to precede update(),
            // because the comparison reads depths through current.
            current[size_t(j)] = current[size_t(i)];
            update(j, true);
        }
        // Position i is settled and leaves the contest, also when nothing was swapped.
        update(i, false);
    }
    return order;
}

// Formats in two passes: the first only measures, the second writes straight into the grown array.
// A formatting error or an empty result appends nothing. A percent sign meant for the file must be
// doubled in the format, so "%%%%Title" comes out as "%%Title".
void CPostscript::Print(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list measuring;
    // The measuring pass uses up its argument list, so it gets a copy and the original is left for
    // the second pass.
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length > 0) {
        const int at = m_Output.size();
        m_Output.resize(at + length);
        // vsnprintf writes its terminating zero too, which the resize keeps
        // room for behind the array's end.
        std::vsnprintf(m_Output.data() + at, size_t(length) + 1, format, arguments);
    }
    va_end(arguments);
}

// The text is copied as it stands, without format handling, so percent signs are written singly
// here, unlike in Print.
void CPostscript::Line(const char* text)
{
    m_Output.append(text);
    m_Output.append('\n');
}

void CPostscript::FlushOutput(bool force)
{
    if (!m_File || (!force && m_Output.size() < PostscriptChunkBytes))
        return;
    // After the first failed write nothing more is written, but the flag stays set and the text is
    // still dropped. The rest of the drawing then runs through without filling the memory, and
    // WritePS deals with the failure at the end.
    if (!m_OutputFailed && m_File->write(m_Output) != m_Output.size())
        m_OutputFailed = true;
    m_Output.clear();
}

// Problems found on the way are collected in error and reported once at the end, after the file
// object has been released.
void CPostscript::WritePS(bool colour)
{
    m_ColorOutput = colour;
    m_PrintBackground = !GlobalPrefData()->record.m_ImageCaptureWhiteBackground;
    const QString failedToCreate = QStringLiteral("Failed to create file:  ") + m_FileName;
    QString error;
    if (m_FileName.isEmpty()) {
        error = QStringLiteral("No filename was given");
    } else if (m_Pages.size() != 1) {
        error = QStringLiteral("Illegal number of pages:  %1").arg(m_Pages.size());
    } else {
        // The old file stays whole until the new one is complete.
        m_File = std::make_unique<QSaveFile>(m_FileName);
        if (!m_File->open(QIODevice::WriteOnly))
            error = failedToCreate;
    }
    for (size_t page = 0; error.isEmpty() && page < m_Pages.size(); ++page) {
        // These warnings do not stop the output; the drawing is written without the parts they
        // name.
        const auto warn = [&](const char* text) {
            report_warning_mb(QLatin1String(PostscriptWarningCaption), QLatin1String(text), 1);
        };
        // Each warning box runs events, in which the view may close.
        const QPointer<CGLViewWidget>& view = m_Pages[page];
        const CMolecule* molecule = view ? view->Molecule() : nullptr;
        if (view && molecule && molecule->GetPBCData() && molecule->GetPBCData()->LatticeDimension() > 0)
            warn("PBC is not currently supported in vector image format.\nProduced image may not be complete.");
        if (view && view->ShowsAnySurface())
            warn("Displayed surfaces are not supported in vector image format.\nProduced image may not be "
                 "complete.");
        if (view && view->ShowsAnyContour())
            warn("Displayed contours are not supported in vector image format.\nProduced image may not be "
                 "complete.");
        // Tested again after the boxes, since the view may have gone while one of them was open.
        if (!view) {
            error = QStringLiteral("Bad Call.  Missing GraphicView");
            break;
        }
        // The plain pointer is taken only after the last warning box. The helpers called below
        // read m_View without testing it, so they depend on being called between here and the
        // reset at the end of the loop.
        m_View = view.data();
        if (m_Title.isEmpty()) {
            const CGraphicView* window = m_View->GraphicView();
            m_Title = window ? window->CaptionTitle() : PostscriptNearestCaption(m_View);
            // Captions hold paths of either kind.
            const int cut = std::max(m_Title.lastIndexOf(QLatin1Char('\\')), m_Title.lastIndexOf(QLatin1Char('/')));
            // With neither kind of separator cut is -1 and the whole caption is kept.
            // "/tmp/a(1).mol" has its last separator at 4 and ends up as "a1.mol".
            m_Title = m_Title.mid(cut + 1);
            m_Title.remove(QLatin1Char('('));
            m_Title.remove(QLatin1Char(')'));
            m_Title = PostscriptPlainText(m_Title);
        }
        // The atoms come first because the page size is measured from them; the header then needs
        // the bounding box, and the page needs the scale and offsets.
        SortAtoms();
        SetPageDimensions();
        WriteHeader();
        WriteProlog();
        WritePage(int(page) + 1);
        m_View = nullptr;
    }
    if (error.isEmpty()) {
        Line("%%Trailer");
        Line("%%EOF");
        FlushOutput(true);
        // QSaveFile does not commit after cancelWriting(), so a write that failed halfway does not
        // replace the old file with a truncated one.
        if (m_OutputFailed)
            m_File->cancelWriting();
        if (!CommitSaveFile(*m_File))
            error = failedToCreate;
    } else if (m_File) {
        m_File->cancelWriting();
    }
    m_File.reset();
    m_Output.clear();
    if (!error.isEmpty()) {
        std::unique_ptr<CError> report = CreateError(error, CError::Error);
        report->SetSource(QLatin1String(PostscriptErrorSource));
        report->Report();
    }
}

// Gives window coordinates in pixels, with z as the depth; a larger z is farther from the viewer.
CPostscript::Point CPostscript::ProjectPoint(const double* model) const
{
    double window[3];
    m_View->Project(model, window);
    return Point{window[0], window[1], window[2]};
}

// Fills three containers that belong together: m_Atoms from far to near, m_Shown with a flag at
// the same index, and m_AtomIndex from an atom to its place in m_Atoms. Hidden atoms are kept with
// flag 0, so every index stays valid for them too.
void CPostscript::SortAtoms()
{
    m_Atoms.clear();
    m_AtomIndex.clear();
    m_Shown.clear();
    const CMolecule* molecule = m_View->Molecule();
    const CAtomList* list = molecule ? molecule->GetAtomList() : nullptr;
    if (!list)
        return;
    std::vector<CViewAtom> projected;
    std::vector<double> depths;
    projected.reserve(size_t(list->Count()));
    depths.reserve(size_t(list->Count()));
    for (int i = 0; i < list->Count(); ++i) {
        CAtom* atom = list->AtomAt(i);
        if (!atom)
            continue;
        double p[3];
        m_View->AtomPosition(atom, p);
        const Point w = ProjectPoint(p);
        projected.push_back(CViewAtom{atom, w.x, w.y, w.z});
        depths.push_back(w.z);
    }
    // order holds indices into projected, not into the atom list, which may contain null entries
    // that were skipped.
    const std::vector<int> order = DepthOrder(depths);
    m_Atoms.reserve(order.size());
    m_AtomIndex.reserve(order.size());
    m_Shown.reserve(order.size());
    const bool groupsHidden = list->HasHiddenGroups();
    for (const int k : order) {
        // The size before the push_back is the index the atom is about to get.
        m_AtomIndex[projected[size_t(k)].atom] = int(m_Atoms.size());
        m_Atoms.push_back(projected[size_t(k)]);
        m_Shown.push_back(m_View->IsAtomShown(projected[size_t(k)].atom, groupsHidden) ? 1 : 0);
    }
}

// True only when the vectors exist as well, so code that passed this test can use them without a
// null check. A modified molecule shows none.
bool CPostscript::DisplacementsShown() const
{
    const CMolecule* molecule = m_View->Molecule();
    const CViewVibData* vib = m_View->GetViewVibData();
    return molecule && !molecule->IsModified() && m_View->DisplacementVectors() && vib && vib->m_active
           && vib->m_showDisplacementVectors;
}

bool CPostscript::DipoleShown() const
{
    const CMolecule* molecule = m_View->Molecule();
    const CViewVibData* vib = m_View->GetViewVibData();
    return molecule && !molecule->IsModified() && m_View->DipoleDerivativeVector() && vib && vib->m_active
           && vib->m_showDipoleDerivativeVector;
}

// The view's own setting wins, then the one in the preferences, then 15. Callers multiply the
// result by 0.1, so 15 lengthens a vector by a factor of 1.5.
int CPostscript::VectorScale(VectorKind kind) const
{
    const CViewVibData* vib = m_View->GetViewVibData();
    if (!vib)
        vib = GlobalPrefData()->GetViewVibData();
    if (!vib)
        return 15;
    return kind == DisplacementVector ? vib->m_displacementVectorScale : vib->m_dipoleDerivativeVectorScale;
}

bool CPostscript::AtomHasBonds(const CAtom* atom) const
{
    // The list is asked for only once it is known to exist.
    return atom->HasBondList() && atom->GetBondList().CountBonds() > 0;
}

// Finds the extent of everything drawn in window pixels, derives one scale for both directions so
// that nothing is distorted, and centres the result on the page. Page measures are in inches, the
// box and the offsets in points, 72 to the inch.
void CPostscript::SetPageDimensions()
{
    const double infinity = std::numeric_limits<double>::infinity();
    // The limits start inside out, so the first point sets all four. If nothing is added they stay
    // infinite, which the test further down catches.
    double minX = infinity, minY = infinity, maxX = -infinity, maxY = -infinity;
    const auto grow = [&](const Point& p, double r) {
        minX = std::min(minX, p.x - r);
        minY = std::min(minY, p.y - r);
        maxX = std::max(maxX, p.x + r);
        maxY = std::max(maxY, p.y + r);
    };
    const CGraphicDefs* defs = PostscriptGraphicDefs();
    const CDisplayData* display = m_View->GetDisplayData();
    const double perPixel = m_View->unitsPerPixel;
    if (display && display->m_ShowCartesianAxes) {
        const double origin[3] = {0.0, 0.0, 0.0};
        grow(ProjectPoint(origin), 0.0);
        for (int k = 0; k < 3; ++k) {
            double end[3] = {0.0, 0.0, 0.0};
            // Must match the axis length used in DrawAxes, or the axes could run out of the box.
            end[k] = 4.0;
            grow(ProjectPoint(end), 0.0);
        }
    }
    if (DipoleShown()) {
        const double* v = m_View->DipoleDerivativeVector();
        const double scale = VectorScale(DipoleVector) * 0.1;
        const double end[3] = {v[0] * scale, v[1] * scale, v[2] * scale};
        // A vector no longer than this limit adds nothing to the extent. WritePage passes the same
        // limit to DrawVector.
        if (std::sqrt(end[0] * end[0] + end[1] * end[1] + end[2] * end[2]) > defs->sizes[7]) {
            const double origin[3] = {0.0, 0.0, 0.0};
            grow(ProjectPoint(origin), 0.0);
            grow(ProjectPoint(end), 0.0);
        }
    }
    const bool displacements = DisplacementsShown();
    const double displacementScale = VectorScale(DisplacementVector) * 0.1;
    for (size_t i = 0; i < m_Atoms.size(); ++i) {
        if (!m_Shown[i])
            continue;
        const CViewAtom& entry = m_Atoms[i];
        const CAtom* atom = entry.atom;
        double r = m_View->AtomRadius(atom);
        // An unbonded atom in style 3 is drawn as a small cross of this size, so its usual radius
        // would make the box too large.
        if (m_View->AtomStyle(atom) == 3 && !AtomHasBonds(atom))
            r = m_WireAtomSize;
        // Radii are in model units and the extent is in pixels: a radius of 0.3 at 0.02 units per
        // pixel adds 15 pixels on each side.
        grow(Point{entry.x, entry.y, entry.z}, r / perPixel);
        double d[3];
        if (displacements && m_View->Displacement(atom->Tag(), d)) {
            const double v[3] = {d[0] * displacementScale, d[1] * displacementScale, d[2] * displacementScale};
            if (std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) > defs->sizes[4]) {
                double p[3];
                m_View->AtomPosition(atom, p);
                const double end[3] = {p[0] + v[0], p[1] + v[1], p[2] + v[2]};
                grow(ProjectPoint(end), 0.0);
            }
        }
    }
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY)) {
        qWarning("No Atoms found in CPostscript::SetPageDimensions");
        // An empty drawing still gets a finite box, so the divisions below have something to work
        // with.
        minX = minY = 0.0;
        maxX = maxY = 288.0;
    }
    // Room for three header lines in inches: a font size of 12 gives 0.5 plus the border offset.
    const double header = m_PrintHeader ? m_HeaderFontSize * 3.0 / 72.0 + m_BorderHeightOffset : 0.0;
    // Points per pixel: the tighter of the two directions decides, so the drawing fits in both.
    double s = 72.0 * std::min((m_PageHeight - 2 * m_Margin - 2 * m_BorderAllowance - header) / (maxY - minY),
                               (m_PageWidth - 2 * m_Margin - 2 * m_BorderAllowance) / (maxX - minX));
    // An extent of zero, such as a single point, divides to infinity above; the upper limit turns
    // that into 1000.
    s = std::max(0.0001, std::min(1000.0, s));
    m_PointsPerPixel = s;
    // Inches per model unit, used for radii, line widths and font sizes, whereas m_PointsPerPixel
    // converts projected positions.
    m_PageScale = s / 72.0 / perPixel;
    // Puts the middle of the drawing on the middle of the page. With pixels 100 to 300, a scale of
    // 1.5 and a page 8.5 inches wide, the offset is 306 - 300 = 6, and the drawing runs from 156
    // to 456 points, around 306.
    m_XOffset = 72.0 * m_PageWidth / 2.0 - s * (minX + maxX) / 2.0;
    m_YOffset = 72.0 * m_PageHeight / 2.0 - (s * (minY + maxY) - 72.0 * header) / 2.0;
    m_BoxLeft = s * minX - 72.0 * m_Margin + m_XOffset;
    m_BoxRight = s * maxX + 72.0 * m_Margin + m_XOffset;
    m_BoxBottom = s * minY - 72.0 * (header + m_Margin) + m_YOffset;
    m_BoxTop = s * maxY + 72.0 * m_Margin + m_YOffset;
}

// Converts window pixels to page text that ends in a blank, ready to be followed by the next
// argument. The y axis is turned over: maxY lands at m_BoxBottom plus the margin, and minY at
// m_BoxTop minus margin and header. The header room, which the box formula adds at the bottom,
// therefore ends up at the top, where drawHeader writes.
QByteArray CPostscript::PagePoint(double x, double y) const
{
    char text[96];
    std::snprintf(text, sizeof text, "%6.3f inch %6.3f inch ", (x * m_PointsPerPixel + m_XOffset) / 72.0,
                  (m_BoxTop + m_BoxBottom - m_YOffset - y * m_PointsPerPixel) / 72.0);
    return QByteArray(text);
}

void CPostscript::WriteHeader()
{
    Line("%!PS-Adobe-3.0 EPSF-3.0");
    // The box is cut to whole points here and in WritePage in the same way, so the background and
    // border drawn there agree with the box announced here.
    Print("%%%%BoundingBox: %d %d %d %d\n", int(m_BoxLeft), int(m_BoxBottom), int(m_BoxRight), int(m_BoxTop));
    Print("%%%%Title: %s\n", m_Title.toLatin1().constData());
    Print("%%%%Creator: %s\n", PostscriptPlainText(m_CreatorLine).toLatin1().constData());
    Print("%%%%CreationDate: %s\n", PostscriptPlainText(m_DateLine).toLatin1().constData());
    Print("%%%%Pages: %d\n", int(m_Pages.size()));
    Line("%%EndComments");
    Line("");
}

// Writes the definitions that do not depend on the page: the header font, the switches, the border
// measures and the drawing procedures.
void CPostscript::WriteProlog()
{
    Print("/mainFontSize %d def\n", m_HeaderFontSize);
    Line("/MainFont /Helvetica-Bold findfont mainFontSize scalefont def");
    Line("% Convoluted method for determining mainFontHeight");
    Line("0 0 moveto MainFont setfont (A) false charpath flattenpath pathbbox");
    // pathbbox leaves four numbers with the upper y on top. As the letter stands on a baseline at
    // 0, that number is its height; the other three are popped.
    Line("\t/mainFontHeight exch def pop pop pop newpath");
    Line("");
    Line("% Global defines");
    Print("/PrintBackground %d def\n", m_PrintBackground ? 1 : 0);
    Print("/PrintBorder %d def\n", m_PrintBorder ? 1 : 0);
    Print("/PrintHeader %d def\n", m_PrintHeader ? 1 : 0);
    // The braces matter: inch is defined only two lines later, and a procedure body is not run
    // until it is used.
    Print("/borderWidthOffset { %6.3f inch } def\n", m_BorderWidthOffset);
    Print("/borderHeightOffset { %6.3f inch } def\n", m_BorderHeightOffset);
    Print("/inch {%4.1f mul} def\n", m_PointsPerInch);
    Print("/strokeLineWidth %d def\n", m_StrokeLineWidth);
    Print("/borderLineWidth %d def\n", m_BorderLineWidth);
    Line("/halfBorderWidth borderLineWidth 2 div def");
    Line("");
    for (const PostscriptProcedure& procedure : PostscriptProcedures()) {
        Print("/%s\n", procedure.name);
        Line("{");
        for (const char* body : procedure.body)
            Print("\t%s\n", body);
        Line(procedure.spacedClosing ? "} def" : "}def");
        Line("");
    }
    // Written apart from the table because it contains the texts of this output. The number at the
    // end of each text line multiplies the font size, so with size 12 the lines stand 12, 24 and
    // 36 points below ypos.
    Line("/drawHeader");
    Line("{");
    Line("\t/xpos boundingBoxLeft borderWidthOffset add def");
    Line("\t/ypos boundingBoxTop borderHeightOffset sub def");
    const QString lines[3] = {m_Title, m_CreatorLine, m_DateLine};
    for (int i = 0; i < 3; ++i)
        Print("\t(%s) xpos ypos MainFont mainFontSize %d drawLeftJustifiedText\n",
              PostscriptStringText(lines[i]).toLatin1().constData(), i + 1);
    Line("} def");
    Line("");
}

// The braces make the triple a procedure, so one name can hold a colour and still leave three
// numbers for setrgbcolor when it is run.
QByteArray CPostscript::ColourTriple(const float* rgb) const
{
    double r = rgb[0], g = rgb[1], b = rgb[2];
    // Grey output weights the channels by perceived brightness: pure red becomes 0.299 in all
    // three. Colours pass through here before they are written, so callers need not care about the
    // mode.
    if (!m_ColorOutput)
        r = g = b = 0.299 * r + 0.587 * g + 0.114 * b;
    char text[64];
    std::snprintf(text, sizeof text, "{ %6.3f %6.3f %6.3f } ", r, g, b);
    return QByteArray(text);
}

// The first rule that applies wins: certain atomic numbers take the colour of their drawing style,
// then charge colouring if it is on and the atom has a charge, then the element colour.
QByteArray CPostscript::AtomColor(const CAtom* atom) const
{
    const CGraphicDefs* defs = PostscriptGraphicDefs();
    const int z = atom->AtomicNumber();
    if (z <= 0 || (z >= 112 && z <= 115)) {
        // Clamped because the style is used as an index into bondSticks.
        const int style = std::max(0, std::min(3, m_View->AtomStyle(atom)));
        return ColourTriple(defs->bondSticks[style].diffuse);
    }
    const CMolecule* molecule = m_View->Molecule();
    const CChargeData* charges = m_View->GetChargeData();
    if (molecule && !molecule->IsModified() && charges && charges->active && charges->settings.showColors
        && charges->chargeKind != 7 && atom->HasMMData()) {
        const double v = atom->GetMMData().Charge(charges->chargeKind);
        // An atom without a charge of the kind keeps its element colour.
        if (v != HUGE_VAL) {
            const double lo = charges->rangeLow, hi = charges->rangeHigh;
            // The colour fades out at zero when the range starts below zero, else at its middle.
            // With a range of -1 to 0.5, a charge of -0.25 gives below = 0.25 and above = 0, and a
            // charge of 0.25 gives below = 0 and above = 0.5. Charges outside the range get the
            // full 1. With lo equal to hi the outer branches are taken, so nothing is divided by
            // zero.
            const double mid = lo >= 0.0 ? (lo + hi) / 2.0 : 0.0;
            const double below = v <= lo ? 1.0 : (v <= mid ? 1.0 - (v - lo) / (mid - lo) : 0.0);
            const double above = v <= mid ? 0.0 : (v <= hi ? (v - mid) / (hi - mid) : 1.0);
            float rgb[3] = {0.0f, 0.0f, 0.0f};
            const int low = charges->settings.lowColor, high = charges->settings.highColor;
            // The settings number the channels from 1, so 1 to 3 select red, green or blue; other
            // values leave the channel at 0.
            if (low >= 1 && low <= 3)
                rgb[low - 1] = float(below);
            if (high >= 1 && high <= 3)
                rgb[high - 1] = float(above);
            return ColourTriple(rgb);
        }
    }
    // Numbers beyond the table use entry 0. A flat material carries its colour in the emission
    // part instead of the diffuse one.
    const CGLMaterial& material = defs->elements[z <= 115 ? z : 0].material;
    return ColourTriple(material.scheme == CGLMaterial::OneColorFlat ? material.emission : material.diffuse);
}

// Joins the enabled parts in the order tag, symbol, charge, for example "12C(-0.345)". An empty
// result means that no label is written.
QString CPostscript::AtomLabel(const CAtom* atom) const
{
    QString label;
    const CDisplayData* display = m_View->GetDisplayData();
    const int z = atom->AtomicNumber();
    if (display && display->m_ShowTags && !display->TagExcluded(z))
        label += QString::number(atom->Tag());
    if (display && display->m_ShowSymbols && !display->SymbolExcluded(z))
        label += PostscriptGraphicDefs()->ElementSymbol(z);
    const CMolecule* molecule = m_View->Molecule();
    const CChargeData* charges = m_View->GetChargeData();
    if (molecule && !molecule->IsModified() && charges && charges->active && charges->settings.showNumbers
        && charges->chargeKind != 7 && atom->HasMMData()) {
        const double q = atom->GetMMData().Charge(charges->chargeKind);
        // The parentheses come as a pair, which a PostScript string may contain unescaped;
        // WritePage puts the label into the file as it is.
        if (q != HUGE_VAL)
            label += QString::asprintf("(%.3f)", q);
    }
    return PostscriptPlainText(label);
}

void CPostscript::DrawAtom(const CViewAtom& entry)
{
    const CAtom* atom = entry.atom;
    const int style = m_View->AtomStyle(atom);
    // Such an atom gets no mark of its own, not even the comment line.
    if (style == 3 && AtomHasBonds(atom))
        return;
    Print("%%Atom %d\n", atom->Tag());
    const QByteArray colour = AtomColor(atom);
    const QByteArray at = PagePoint(entry.x, entry.y);
    // The cross takes its size from wireAtomSize, defined once in WritePage, so this call passes
    // no radius, unlike the circles.
    if (style == 3) {
        Print("%s%sdrawWireAtom\n", colour.constData(), at.constData());
    } else {
        Print("%s%s%6.3f inch %s\n", colour.constData(), at.constData(), m_View->AtomRadius(atom) * m_PageScale,
              style == 2 ? "drawSimpleCircle" : "drawStrokedCircle");
    }
    Line("");
}

void CPostscript::DrawAxes()
{
    Line("%Cartesian Axes");
    const char* names[3] = {"x", "y", "z"};
    const double origin[3] = {0.0, 0.0, 0.0};
    const Point from = ProjectPoint(origin);
    for (int k = 0; k < 3; ++k) {
        double end[3] = {0.0, 0.0, 0.0};
        end[k] = 4.0;
        DrawLine(AxesLine, from, ProjectPoint(end), false, true);
        // The letter stands 2 percent beyond the end of its axis, at 4.08, to keep it clear of the
        // line.
        end[k] = 4.0 * 1.02;
        const Point letter = ProjectPoint(end);
        Print("(%s)  %sAtomFont atomFontHeight drawCenteredText\n", names[k],
              PagePoint(letter.x, letter.y).constData());
    }
    Line("");
}

// Writes the colours, sizes and font that the prolog's procedures refer to, and only then runs any
// of them. After that come the background, border and header, the axes and dipole vector, and
// finally the atoms from far to near.
void CPostscript::WritePage(int page)
{
    const CGraphicDefs* defs = PostscriptGraphicDefs();
    const CDisplayData* display = m_View->GetDisplayData();
    Print("%%%%Page: (%s)  %d\n", PostscriptPlainText(PostscriptNearestCaption(m_View)).toLatin1().constData(), page);
    Line("");

    Line("% Color defines");
    const float black[3] = {0, 0, 0}, red[3] = {1, 0, 0}, green[3] = {0, 1, 0}, blue[3] = {0, 0, 1};
    const float yellow[3] = {1, 1, 0}, magenta[3] = {1, 0, 1}, cyan[3] = {0, 1, 1}, white[3] = {1, 1, 1};
    const QColor background = display ? display->m_BackgroundColor : QColor(Qt::white);
    const float backgroundRgb[3] = {float(background.redF()), float(background.greenF()), float(background.blueF())};
    const std::pair<const char*, const float*> colours[] = {
        {"colorBlack", black},
        {"colorRed", red},
        {"colorGreen", green},
        {"colorBlue", blue},
        {"colorYellow", yellow},
        {"colorMagenta", magenta},
        {"colorCyan", cyan},
        {"colorWhite", white},
        {"colorBallStick", defs->bondSticks[0].diffuse},
        {"colorBallBond", defs->bondSticks[1].diffuse},
        {"colorWireFrame", defs->bondSticks[3].diffuse},
        {"colorTube", defs->bondSticks[2].diffuse},
        {"colorAxes", black},
        {"colorDDipole", defs->dipVector.diffuse},
        {"colorBackground", backgroundRgb},
        {"colorVibVector", defs->vibVector.diffuse},
    };
    for (const auto& colour : colours)
        Print("/%s %sdef\n", colour.first, ColourTriple(colour.second).constData());
    Line("");

    Line("% Size defines");
    const int left = int(m_BoxLeft), right = int(m_BoxRight), bottom = int(m_BoxBottom), top = int(m_BoxTop);
    Print("/boundingBoxLeft %d def\n", left);
    Print("/boundingBoxRight %d def\n", right);
    Print("/boundingBoxBottom %d def\n", bottom);
    Print("/boundingBoxTop %d def\n", top);
    Print("/boundingBoxWidth %d def\n", right - left);
    Print("/boundingBoxHeight %d def\n", top - bottom);
    // Sizes are doubled because a line width covers both sides of the axis. The value is
    // multiplied out at once, since inch is known by now.
    Print("/widthBallStick %6.3f inch def\n", 2.0 * defs->sizes[1] * m_PageScale);
    Print("/widthBallBond %6.3f inch def\n", 2.0 * defs->sizes[0] * m_PageScale);
    Print("/widthTube %6.3f inch def\n", 2.0 * defs->sizes[2] * m_PageScale);
    Print("/wireAtomSize { %6.3f inch } def\n", m_WireAtomSize * m_PageScale);
    Print("/widthDDipole %6.3f inch def\n", 2.0 * defs->sizes[8] * m_PageScale);
    Print("/widthVibVector %6.3f inch def\n", 2.0 * defs->sizes[5] * m_PageScale);
    // Arguments for setlinecap: 1 gives round ends, 0 cuts the line off square.
    Line("/capped 1 def");
    Line("/nocap 0 def");
    Line("/solid {[] 0} def ");
    // At least 1, because truncation can give 0 at a small scale and PostScript rejects a dash
    // pattern made only of zeros.
    Print("/dashed {[%d] 0} def\n", std::max(1, int(m_DashLength * m_PageScale)));
    Line("");

    Line("%Font information");
    Print("/atomFontSize %d def\n", int(m_AtomFontSize * m_PageScale));
    Line("/AtomFont /Helvetica-Bold findfont atomFontSize scalefont def");
    Line("% Convoluted method for determining atomFontHeight");
    Line("0 0 moveto AtomFont setfont (A) false charpath flattenpath pathbbox");
    Line("\t/atomFontHeight exch def pop pop pop newpath");
    Line("");

    Line("%Draw background (if PrintBackground = 1)");
    // The procedures are written in any case and the number in the file decides at print time
    // whether they run.
    Line("PrintBackground 0 ne {drawBackground} if");
    Line("");
    Line("%Draw border (if PrintBorder = 1)");
    Line("PrintBorder 0 ne {drawBorder} if");
    Line("");
    Line("%Draw text labels (if PrintHeader = 1)");
    Line("PrintHeader 0 ne {drawHeader} if");
    Line("");

    // Written before the atoms, so atoms and bonds cover the axes and the dipole vector whatever
    // their depth.
    if (display && display->m_ShowCartesianAxes)
        DrawAxes();
    if (DipoleShown()) {
        Line("%Dipole Derivative Vector");
        const double origin[3] = {0.0, 0.0, 0.0};
        DrawVector(DipoleVector, origin, m_View->DipoleDerivativeVector(), defs->sizes[7],
                   defs->sizes[9] * m_PageScale * 72.0, 0.0);
        Line("");
    }

    const bool displacements = DisplacementsShown();
    const double displacementScale = VectorScale(DisplacementVector) * 0.1;
    const bool showBonds = display && display->m_ShowBonds;
    // A displacement arrow whose tip lies behind its atom goes before it.
    const auto drawDisplacement = [&](const CViewAtom& entry, bool before) {
        double d[3];
        if (!m_View->Displacement(entry.atom->Tag(), d))
            return;
        double p[3];
        m_View->AtomPosition(entry.atom, p);
        const double tip[3] = {p[0] + d[0] * displacementScale, p[1] + d[1] * displacementScale,
                               p[2] + d[2] * displacementScale};
        // The lambda is called twice for each atom, before and after it is drawn, and exactly one
        // of the calls gets past this test.
        if ((ProjectPoint(tip).z > entry.z) != before)
            return;
        // The comment line is written before it is known whether DrawVector draws anything; if
        // not, it is cut off again. No flush may happen in between, or the mark would no longer
        // fit the buffer.
        const int mark = m_Output.size();
        Print("%%Atom Vibration Vector %d\n", entry.atom->Tag());
        if (DrawVector(DisplacementVector, p, d, defs->sizes[4], defs->sizes[6] * m_PageScale * 72.0,
                       m_View->AtomRadius(entry.atom) * m_PageScale))
            Line("");
        else
            m_Output.truncate(mark);
    };
    const int count = int(m_Atoms.size());
    for (int start = 0; start < count;) {
        int end = start + 1;
        // Neighbours at most 0.001 apart in depth form one group. The test compares only adjacent
        // atoms, so a chain such as 0.5000, 0.4992, 0.4984 stays together although its ends are
        // 0.0016 apart.
        while (end < count && m_Atoms[size_t(end - 1)].z - m_Atoms[size_t(end)].z <= 0.001)
            ++end;
        for (int k = start; k < end; ++k) {
            if (!m_Shown[size_t(k)])
                continue;
            if (displacements)
                drawDisplacement(m_Atoms[size_t(k)], true);
            DrawAtom(m_Atoms[size_t(k)]);
            if (displacements)
                drawDisplacement(m_Atoms[size_t(k)], false);
        }
        // Bonds follow once all atoms of the group are drawn. DrawBonds is called for hidden atoms
        // as well.
        if (showBonds) {
            for (int k = start; k < end; ++k)
                DrawBonds(k);
        }
        // Labels come last in their group, so no atom or bond written for the same depth covers
        // them; nearer groups still can.
        for (int k = start; k < end; ++k) {
            if (!m_Shown[size_t(k)])
                continue;
            const QString label = AtomLabel(m_Atoms[size_t(k)].atom);
            if (label.isEmpty())
                continue;
            Print("%%Symbol For Atom %d\n", m_Atoms[size_t(k)].atom->Tag());
            Print("(%s)  %sAtomFont atomFontHeight drawCenteredText\n", label.toLatin1().constData(),
                  PagePoint(m_Atoms[size_t(k)].x, m_Atoms[size_t(k)].y).constData());
            Line("");
        }
        // Between groups no mark into the buffer is pending, so it can be emptied here.
        FlushOutput(false);
        start = end;
    }
    Line("showpage");
}
