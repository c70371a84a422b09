#ifndef VELORIX_GRAPHICS_SURFACES_CUBEMAP_H
#define VELORIX_GRAPHICS_SURFACES_CUBEMAP_H

#include "graphics/surfaces/safestring.h"

#include <QString>

#include <atomic>
#include <functional>
#include <vector>

class QIODevice;

// What the engine's cube utility is to evaluate at the points of a map. Filled
// by the surfaces dialog's function chooser; whoever receives it in a build
// call owns and deletes it.
struct CCubeFuncDef
{
    // The molecule's result file, the checkpoint the utility reads, and its
    // file-type code.
    QString m_SourceFile;
    int m_SourceFileType = 7;
    // Set by every creator; a record without it is refused.
    int m_Valid = 0;
    // 0 orbital, 1 total, 2 alpha, 3 beta, 4 spin density, 5 electrostatic
    // potential, 6 current density, 7 shielding density.
    int m_Kind = 0;
    // The orbital number for kind 0, else -1.
    int m_Orbital = 1;
    // Read only by the second engine's mapping, which is not built.
    int m_SecondEngineValue = 1;
    int m_FullDensity = 1;
    // 0 X, 1 Y, 2 Z.
    int m_FieldDirection = 0;
    // 0..8: XX, YY, ZZ, XY, XZ, YX, YZ, ZX, ZY.
    int m_TensorComponent = 0;
    int m_ShieldingAtom = 1;
    // 0 SCF, 1 MP2, 2 CI, 3 QCI.
    int m_DensityType = 0;
};

// Two consecutive planes of a cube, lower and lower + 1, read through reader
// on demand; moving up by one plane reads only the new upper plane.
class MapPlanePair
{
public:
    // Reads plane index into the vector; false when it cannot.
    using Reader = std::function<bool(std::vector<double>& plane, int index)>;

    explicit MapPlanePair(Reader reader);
    // Makes planes lower and lower + 1 available; false when a read failed.
    bool Load(int lower);
    const std::vector<double>& Lower() const { return m_Planes[m_LowerBuffer]; }
    const std::vector<double>& Upper() const { return m_Planes[1 - m_LowerBuffer]; }
    // Planes read so far.
    int ReadCount() const { return m_Reads; }

private:
    bool Read(int buffer, int index);

    Reader m_Reader;
    std::vector<double> m_Planes[2];
    int m_LowerBuffer = 0;
    int m_Lower = -1; // no pair loaded
    int m_Reads = 0;
};

// The values of a second property at given points (mesh vertices or contour
// grid points, float triples in Angstrom): interpolated in a second cube, read
// plane by plane in file order, or evaluated by the engine's cube utility on a
// temporary points file. A surface or a contour grid owns it; the GUI thread
// may read the text and request a cancel while a worker maps from a cube.
class CCubeMap
{
public:
    enum State { Idle = 0, MappingFunction = 1, Done = 2, Cancelled = 3 };

    CCubeMap() = default;
    CCubeMap(const CCubeMap&) = delete;
    CCubeMap& operator=(const CCubeMap&) = delete;

    // True when the map is done (state 2). A cancel request, read between
    // points, ends the mapping at once with false and no error line.
    bool MapFromCube(const QString& fileName, const float* points, int pointCount, int index);
    bool MapFunction(const CCubeFuncDef* function, const float* points, int pointCount);
    bool MapThroughVoxmake(const CCubeFuncDef* function, const float* points, int pointCount);
    // Reads one value per point from the cube utility's answer: the fourth
    // number of each line. False after appending the failure's line.
    bool ReadArrayOutput(QIODevice& input, int pointCount);

    // The utility's kind text for a function ("mo=27", "falpha=mp2", ...).
    static QString VoxmakeKindText(const CCubeFuncDef& function);

    QString ErrorText() const { return m_Text.text(); }
    long long MemorySize() const;
    // The owner's cancel: state 3 unless the map is done. Safe from any thread.
    void RequestCancel();
    int State() const { return m_State.load(); }
    const std::vector<float>& Values() const { return m_Values; }
    float Minimum() const { return m_Minimum; }
    float Maximum() const { return m_Maximum; }
    // Planes the last mapping from a cube read.
    int PlanesRead() const { return m_PlanesRead; }

private:
    bool IsCancelRequested() const { return m_State.load() == Cancelled; }
    // State 1 unless a cancel came first; false then.
    bool StartFunctionMapping();
    // State 2 unless a cancel came first.
    void Finish();
    // Widens the range by value; the first value sets both ends.
    void Widen(float value, bool first);
    // Zeroes the values and the range for a mapping of pointCount points;
    // false when there are no points to map.
    bool ResetValues(const float* points, int pointCount);

    CSafeString m_Text;
    std::vector<float> m_Values;
    float m_Minimum = 0.0f;
    float m_Maximum = 0.0f;
    std::atomic<int> m_State { Idle };
    int m_PlanesRead = 0;
};

#endif
