#ifndef VELORIX_GRAPHICS_GL_GLPRIMITIVES_H
#define VELORIX_GRAPHICS_GL_GLPRIMITIVES_H

#include <QColor>
#include <QVector>
#include <GL/gl.h>
#include <GL/glu.h>

#include <map>
#include <memory>

class QGLContext;

// Program-wide caches of tessellated primitives (cylinders, spheres and
// coloured partial disks), one record per context and shape, each replayed
// from a display list once compiled. RGLWidget is the only caller of Get;
// the views draw what they are given.

// One cylinder along +z from the base radius at z = 0 to the top radius at
// z = height.
class GLCylinder
{
public:
    GLCylinder() = default;
    ~GLCylinder();
    GLCylinder(const GLCylinder&) = delete;
    GLCylinder& operator=(const GLCylinder&) = delete;

    // From the record's display list when the current context shares lists
    // and immediate is false; directly otherwise.
    void Draw(bool immediate = false);
    bool operator<(const GLCylinder& other) const;

    const QGLContext* context = nullptr;
    double height = 0.0;
    double baseRadius = 0.0;
    double topRadius = 0.0;
    int slices = 0;
    int stacks = 0;
    int drawStyle = GLU_FILL;
    int caps = 0;
    GLuint list = 0;
    bool compiled = false;

    // The tessellation itself, without any display list.
    void DrawDirect();

private:
    friend class GLCylinderFactory;
    void DeleteList();
};

class GLSphere
{
public:
    GLSphere() = default;
    ~GLSphere();
    GLSphere(const GLSphere&) = delete;
    GLSphere& operator=(const GLSphere&) = delete;

    void Draw(bool immediate = false);
    bool operator<(const GLSphere& other) const;

    const QGLContext* context = nullptr;
    double radius = 0.0;
    int slices = 0;
    int stacks = 0;
    int drawStyle = GLU_FILL;
    GLuint list = 0;
    bool compiled = false;

    // The tessellation itself, without any display list.
    void DrawDirect();

private:
    friend class GLSphereFactory;
    void DeleteList();
};

// What a disk looks like, and its cache key.
struct GLDiskParams
{
    GLDiskParams();
    GLDiskParams(const QGLContext* context, double innerRadius, double outerRadius, int slices, int loops);

    bool operator==(const GLDiskParams& other) const;
    bool operator<(const GLDiskParams& other) const;

    QVector<QColor> colors;
    const QGLContext* context = nullptr;
    double innerRadius = 0.0;
    double outerRadius = 1.0;
    double innerAlpha = 1.0;
    double outerAlpha = 1.0;
    double startAngle = 0.0;
    double sweepAngle = 360.0;
    int drawStyle = GLU_FILL;
    int orientation = GLU_OUTSIDE;
    int normals = GLU_SMOOTH;
    int colorCount = 0; // never more than colors holds
    int slices = 10;
    int loops = 2;
    bool textureCoords = false;
};

// A partial disk split into one sector per colour, with an alpha gradient
// from the outer to the inner radius.
class GLDisk
{
public:
    explicit GLDisk(const GLDiskParams& params);
    ~GLDisk();
    GLDisk(const GLDisk&) = delete;
    GLDisk& operator=(const GLDisk&) = delete;

    void Draw(bool immediate = false);
    // One partial disk in one colour (an invalid colour leaves the current
    // one); false, with a warning and nothing drawn, for bad parameters.
    bool gluDisk(const QColor& color, double startAngle, double sweepAngle, int slices);

    GLDiskParams params;
    GLuint list = 0;
    bool compiled = false;

    // For the tests: every gluDisk call of the last direct drawing as
    // (start, sweep, slices).
    struct Sector
    {
        double start;
        double sweep;
        int slices;
    };
    QVector<Sector> lastSectors;

    // The tessellation itself, without any display list.
    void DrawDirect();

private:
    friend class GLDiskFactory;
    void DeleteList();
};

class GLCylinderFactory
{
public:
    static GLCylinder* Get(const QGLContext* context, double baseRadius, double topRadius, double height,
                           int slices, int stacks, int drawStyle, int caps);
    // Every record of the context, or of all contexts for null.
    static void Free(const QGLContext* context);
    static int Count();
};

class GLSphereFactory
{
public:
    // Stacks 0 derives them from the slices (DerivedStacks).
    static GLSphere* Get(const QGLContext* context, double radius, int slices, int stacks, int drawStyle);
    static void Free(const QGLContext* context);
    static int Count();
    // Two thirds of the slices made odd, at least 3.
    static int DerivedStacks(int slices);
};

class GLDiskFactory
{
public:
    static GLDisk* Get(const GLDiskParams& params);
    static void Free(const QGLContext* context);
    static int Count();
};

// Shared by the caches: deletes a display list of a context, making the
// context current first when no context of its share group is current;
// a list of a context that is gone is dropped untouched.
void DeleteContextList(const QGLContext* context, GLuint list);
// Makes the context current unless a context of its share group is; false
// (nothing done) for a null or invalid context.
bool EnsureShareGroupCurrent(const QGLContext* context);
// Whether the current context shares its display lists with another.
bool CurrentContextSharesLists();
// On (the default), shared contexts replay primitives from display lists;
// off, everything is drawn directly. For measuring what the lists save.
void SetPrimitiveListsEnabled(bool enabled);
bool PrimitiveListsEnabled();
// The depth test and the one light every molecule picture is lit with (a
// directional light from the upper left front, fixed in eye space), with the
// shared specular material: views and colour previews look alike.
void SetUpDepthAndLight();

#endif
