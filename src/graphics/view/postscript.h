#ifndef VELORIX_GRAPHICS_VIEW_POSTSCRIPT_H
#define VELORIX_GRAPHICS_VIEW_POSTSCRIPT_H

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

class CAtom;
class CGLViewWidget;
class QSaveFile;

// One atom of the page being written: where the view shows it, in window
// pixels from the top left, and its window depth (0 nearest, 1 farthest).
struct CViewAtom
{
    CAtom* atom = nullptr;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// Writes what one molecule view shows as an Encapsulated PostScript file of
// vector graphics, farthest atom first. Made for one write by the image
// export; it watches its view and owns nothing of it.
//
// postscript.cpp holds the file layout, the page and the atoms;
// postscriptbonds.cpp the bonds, vectors and their clipping.
class CPostscript
{
public:
    explicit CPostscript(const QString& fileName);
    ~CPostscript();
    CPostscript(const CPostscript&) = delete;
    CPostscript& operator=(const CPostscript&) = delete;

    void Reset();
    // One page per view; a view closed before the write is an error then.
    void AddView(CGLViewWidget* view);
    // Writes the file in colour or grey and reports errors itself. The file
    // is replaced only when it was written whole.
    void WritePS(bool colour);

    // The positions from farthest to nearest that a selection sort by
    // descending depth leaves (the first deepest of the rest is swapped in),
    // found in O(n log n).
    static std::vector<int> DepthOrder(const std::vector<double>& depths);

    // The kinds of line DrawLine writes, each with its colour and width.
    enum LineKind {
        BallBondLine = 0,
        BallStickLine = 1,
        TubeLine = 2,
        TubeAtomLine = 3,
        WireLine = 4,
        WireAtomLine = 5,
        AxesLine = 6,
        DipoleLine = 7,
        VibrationLine = 8
    };
    enum VectorKind { DisplacementVector, DipoleVector };

private:
    struct Point
    {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
    };

    // ---- postscript.cpp
    void SortAtoms();
    void SetPageDimensions();
    void WriteHeader();
    void WriteProlog();
    void WritePage(int page);
    void DrawAxes();
    void DrawAtom(const CViewAtom& entry);
    QString AtomLabel(const CAtom* atom) const;
    // Three numbers "{ r g b } " for the atom, grey without colour output.
    QByteArray AtomColor(const CAtom* atom) const;
    QByteArray ColourTriple(const float* rgb) const;
    bool DisplacementsShown() const;
    bool DipoleShown() const;
    bool AtomHasBonds(const CAtom* atom) const;
    Point ProjectPoint(const double* model) const;
    // X and Y of a window point, each "%6.3f inch ".
    QByteArray PagePoint(double x, double y) const;
    void Print(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    void Line(const char* text);
    void FlushOutput(bool force);

    // ---- postscriptbonds.cpp
    void DrawBonds(int index);
    bool DrawBallStickBond(int first, int second);
    bool DrawBallBondTypeBond(int first, int second, int bondType);
    bool DrawTubeBond(int first, int second);
    bool DrawWireBond(int first, int second, int bondType);
    bool ClipSegment(Point& start, double startRadius, Point& end, double endRadius, double offset,
                     bool force) const;
    void BondOffsetDirection(const CViewAtom& first, const CViewAtom& second, double* nx, double* ny) const;
    // Writes nothing and returns false when the vector is too short or hidden
    // in its start atom.
    bool DrawVector(VectorKind kind, const double* start, const double* vector, double headLength,
                    double headHalfWidth, double startRadius);
    void DrawArrowHead(VectorKind kind, const Point& base, const Point& tip, double headHalfWidth);
    void DrawLine(int kind, const Point& from, const Point& to, bool dashed, bool capped,
                  const CAtom* atom = nullptr);
    double ElementRadius(const CAtom* atom) const;
    int VectorScale(VectorKind kind) const;

    QString m_FileName;
    std::unique_ptr<QSaveFile> m_File;
    QByteArray m_Output; // written to the file in pieces
    bool m_OutputFailed = false;
    std::vector<QPointer<CGLViewWidget>> m_Pages;
    std::vector<CViewAtom> m_Atoms;
    std::unordered_map<const CAtom*, int> m_AtomIndex; // position in m_Atoms
    std::vector<char> m_Shown;                         // per position: the view shows it
    CGLViewWidget* m_View = nullptr;                   // the page being written
    QString m_Title;
    QString m_CreatorLine;
    QString m_DateLine;
    bool m_ColorOutput = true;
    bool m_PrintBackground = true;
    bool m_PrintBorder = true;
    bool m_PrintHeader = true;
    double m_PageWidth = 8.5;
    double m_PageHeight = 11.0;
    double m_Margin = 0.5;
    double m_BorderAllowance = 0.3;
    double m_BorderWidthOffset = 0.1;
    double m_BorderHeightOffset = 0.1;
    double m_WireAtomSize = 0.08;
    double m_InchesPerPoint = 1.0 / 72.0;
    double m_PointsPerInch = 72.0;
    int m_StrokeLineWidth = 1;
    int m_BorderLineWidth = 2;
    int m_DashLength = 10;
    int m_HeaderFontSize = 15;
    int m_AtomFontSize = 15;
    double m_PageScale = HUGE_VAL;
    double m_BoxLeft = HUGE_VAL;
    double m_BoxBottom = HUGE_VAL;
    double m_BoxRight = HUGE_VAL;
    double m_BoxTop = HUGE_VAL;
    double m_XOffset = HUGE_VAL;
    double m_YOffset = HUGE_VAL;
    double m_PointsPerPixel = HUGE_VAL;
};

#endif
