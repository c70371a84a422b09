/*
 * Draws cylinders, spheres and disks, keeping one record per distinct set of parameters so that
 * repeated shapes can replay a display list. A factory's Get writes the parameters into a scratch
 * record, looks them up and adds a record if none matches. Draw goes through CompileOrCall, which
 * replays the list, compiles it or falls back to DrawDirect. Free destroys records, whose
 * destructors delete their lists and may switch the current context. Cylinders and spheres draw
 * with a counted GLU quadric per kind, while disks issue their own vertices. Nothing here locks,
 * so calls must not overlap between threads.
 */
#include "graphics/gl/glprimitives.h"
#include "utils/core/trace.h"

#include <QDebug>
#include <QGLContext>
#include <QOpenGLContext>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// StaticLifetimeNote: the caches outlive every GL context, so they are never
// destroyed with the program's statics (their records would reach for
// contexts already gone); RGLWidget::CleanUp empties them at exit.

// One GLU quadric per primitive kind, alive while a record of the kind is.
struct QuadricHolder
{
    GLUquadric* quadric = nullptr;
    // Counts the cached records and also the scratch record, so Acquire and Release must stay
    // paired for both.
    int liveRecords = 0;

    GLUquadric* Get()
    {
        // Made at the first drawing, not at the first record, so records that are never drawn need
        // no quadric.
        if (!quadric)
            quadric = gluNewQuadric();
        return quadric;
    }
    void Acquire() { ++liveRecords; }
    void Release()
    {
        if (--liveRecords <= 0 && quadric) {
            gluDeleteQuadric(quadric);
            quadric = nullptr;
        }
    }
};

QuadricHolder& CylinderQuadric()
{
    static QuadricHolder holder;
    return holder;
}

QuadricHolder& SphereQuadric()
{
    static QuadricHolder holder;
    return holder;
}

// The records of one kind, owned and ordered by their parameters, and the
// scratch record that serves as lookup key and as the uncached answer.
template <class Record>
struct PrimitiveCache
{
    struct Less
    {
        // Compares the records, not their addresses, which lets the scratch record find a stored
        // one with equal parameters.
        bool operator()(const Record* a, const Record* b) const { return *a < *b; }
    };
    // Each key points at the record its own entry owns. The parameters that operator< reads must
    // not change while the record is stored, or the map's order breaks.
    std::map<const Record*, std::unique_ptr<Record>, Less> records;
    std::unique_ptr<Record> scratch;
};

PrimitiveCache<GLCylinder>& Cylinders()
{
    static auto* cache = new PrimitiveCache<GLCylinder>; // see StaticLifetimeNote
    return *cache;
}

PrimitiveCache<GLSphere>& Spheres()
{
    static auto* cache = new PrimitiveCache<GLSphere>; // see StaticLifetimeNote
    return *cache;
}

struct DiskLess
{
    bool operator()(const GLDiskParams* a, const GLDiskParams* b) const { return *a < *b; }
};

struct DiskCache
{
    std::map<const GLDiskParams*, std::unique_ptr<GLDisk>, DiskLess> records;
    std::unique_ptr<GLDisk> scratch;
};

DiskCache& Disks()
{
    static auto* cache = new DiskCache; // see StaticLifetimeNote
    return *cache;
}

// Removes the records of a context (all for null); returns how many went.
template <class Map>
int EraseRecords(Map& records, const QGLContext* context)
{
    int count = 0;
    for (auto it = records.begin(); it != records.end();) {
        if (!context || it->second->context == context) {
            // Destroying the record deletes its list through the record's context pointer, so Free
            // has to run before that context object is destroyed.
            it = records.erase(it);
            ++count;
        } else {
            ++it;
        }
    }
    return count;
}

// Draws a record by the cheapest way allowed. Immediate bypasses lists altogether, which a caller
// that is compiling a list of its own needs, since glNewList cannot be nested.
template <class Record>
void CompileOrCall(Record& record, bool immediate)
{
    if (!immediate && PrimitiveListsEnabled() && CurrentContextSharesLists()) {
        if (record.compiled) {
            glCallList(record.list);
            return;
        }
        if (record.list == 0)
            record.list = glGenLists(1);
        // glGenLists returns 0 when it fails; the record is then drawn directly and the next Draw
        // tries again.
        if (record.list != 0) {
            // Compiling also executes, so the first Draw shows the shape without a second call.
            glNewList(record.list, GL_COMPILE_AND_EXECUTE);
            record.DrawDirect();
            glEndList();
            record.compiled = true;
            return;
        }
    }
    record.DrawDirect();
}

} // namespace

namespace {
bool listsEnabled = true;
} // namespace

void SetPrimitiveListsEnabled(bool enabled)
{
    // Turning lists off deletes none of them: compiled records replay theirs once lists are on
    // again.
    listsEnabled = enabled;
}

bool PrimitiveListsEnabled()
{
    return listsEnabled;
}

bool CurrentContextSharesLists()
{
    const QGLContext* current = QGLContext::currentContext();
    return current && current->isSharing();
}

// May change the current context and does not restore the former one. Returns false for a null or
// invalid context, and then switches nothing.
bool EnsureShareGroupCurrent(const QGLContext* context)
{
    if (!context || !context->isValid())
        return false;
    // Names of a share group can be deleted from any of its contexts, so a
    // current member saves switching to a hidden share widget.
    const QGLContext* current = QGLContext::currentContext();
    if (current != context
        && !(current && QOpenGLContext::areSharing(current->contextHandle(), context->contextHandle())))
        const_cast<QGLContext*>(context)->makeCurrent();
    return true;
}

// The list is skipped when its context is null or no longer valid, so callers can drop their name
// either way.
void DeleteContextList(const QGLContext* context, GLuint list)
{
    if (list != 0 && EnsureShareGroupCurrent(context))
        glDeleteLists(list, 1);
}

// ---- Cylinders

GLCylinder::~GLCylinder()
{
    DeleteList();
}

void GLCylinder::DeleteList()
{
    if (list != 0)
        DeleteContextList(context, list);
    list = 0;
    compiled = false;
}

// Radii and height are compared exactly: values that differ by a rounding step get separate
// records and lists. A NaN would break the ordering the map relies on.
bool GLCylinder::operator<(const GLCylinder& other) const
{
    return std::tie(context, height, baseRadius, topRadius, slices, stacks, drawStyle, caps)
           < std::tie(other.context, other.height, other.baseRadius, other.topRadius, other.slices, other.stacks,
                      other.drawStyle, other.caps);
}

void GLCylinder::Draw(bool immediate)
{
    CompileOrCall(*this, immediate);
}

// The quadric is shared by all cylinders, so normals, draw style and orientation are set again on
// each call instead of relying on the last one.
void GLCylinder::DrawDirect()
{
    GLUquadric* q = CylinderQuadric().Get();
    gluQuadricNormals(q, GLU_SMOOTH);
    gluQuadricDrawStyle(q, GLenum(drawStyle));
    glPushMatrix();
    gluQuadricOrientation(q, GLU_OUTSIDE);
    gluCylinder(q, baseRadius, topRadius, height, slices, stacks);
    if (caps) {
        // A radius of 0 makes a cone tip, which needs no cap.
        if (baseRadius > 0.0) {
            // Turns the base cap's normal to -z, away from the body; the top cap keeps +z.
            gluQuadricOrientation(q, GLU_INSIDE);
            gluDisk(q, 0.0, baseRadius, slices, stacks);
        }
        if (topRadius > 0.0) {
            // Moves to the upper end for the top cap; glPopMatrix below undoes it.
            glTranslated(0.0, 0.0, height);
            gluQuadricOrientation(q, GLU_OUTSIDE);
            gluDisk(q, 0.0, topRadius, slices, stacks);
        }
    }
    glPopMatrix();
}

// A record from the cache stays valid until Free removes it. With a null context the scratch
// record is returned instead, and the next Get overwrites it.
GLCylinder* GLCylinderFactory::Get(const QGLContext* context, double baseRadius, double topRadius, double height,
                                   int slices, int stacks, int drawStyle, int caps)
{
    PrimitiveCache<GLCylinder>& cache = Cylinders();
    if (!cache.scratch) {
        cache.scratch = std::make_unique<GLCylinder>();
        CylinderQuadric().Acquire();
    }
    GLCylinder& key = *cache.scratch;
    // Clears the compiled mark before the parameters change; otherwise a scratch record drawn
    // earlier would replay its old shape.
    key.DeleteList();
    key.context = context;
    key.baseRadius = baseRadius;
    key.topRadius = topRadius;
    key.height = height;
    key.slices = slices;
    key.stacks = stacks;
    key.drawStyle = drawStyle;
    key.caps = caps;
    if (!context)
        return &key;
    auto it = cache.records.find(&key);
    if (it != cache.records.end())
        return it->second.get();
    auto record = std::make_unique<GLCylinder>();
    record->context = context;
    record->baseRadius = baseRadius;
    record->topRadius = topRadius;
    record->height = height;
    record->slices = slices;
    record->stacks = stacks;
    record->drawStyle = drawStyle;
    record->caps = caps;
    CylinderQuadric().Acquire();
    // Taken before the move below empties the pointer; the record itself stays at the same
    // address, so it can serve as the key.
    GLCylinder* result = record.get();
    cache.records.emplace(result, std::move(record));
    return result;
}

void GLCylinderFactory::Free(const QGLContext* context)
{
    PrimitiveCache<GLCylinder>& cache = Cylinders();
    const int count = EraseRecords(cache.records, context);
    for (int i = 0; i < count; ++i)
        CylinderQuadric().Release();
    // The scratch record's share goes last. With three cylinders the count is 4: freeing all
    // brings it to 1, and this step to 0, which deletes the quadric.
    if (cache.records.empty() && cache.scratch) {
        cache.scratch.reset();
        CylinderQuadric().Release();
    }
    qCDebug(VelorixTrace).noquote()
        << QStringLiteral("GLCylinderFactory::Free() releasing %1 cylinders.").arg(count);
}

int GLCylinderFactory::Count()
{
    return int(Cylinders().records.size());
}

// ---- Spheres

GLSphere::~GLSphere()
{
    DeleteList();
}

void GLSphere::DeleteList()
{
    if (list != 0)
        DeleteContextList(context, list);
    list = 0;
    compiled = false;
}

bool GLSphere::operator<(const GLSphere& other) const
{
    return std::tie(context, radius, slices, stacks, drawStyle)
           < std::tie(other.context, other.radius, other.slices, other.stacks, other.drawStyle);
}

void GLSphere::Draw(bool immediate)
{
    CompileOrCall(*this, immediate);
}

// The orientation is left at GLU's default, outside, because nothing here changes it on the sphere
// quadric.
void GLSphere::DrawDirect()
{
    GLUquadric* q = SphereQuadric().Get();
    gluQuadricNormals(q, GLU_SMOOTH);
    gluQuadricDrawStyle(q, GLenum(drawStyle));
    glPushMatrix();
    gluSphere(q, radius, slices, stacks);
    glPopMatrix();
}

// Two thirds of the slices, lowered to an odd number and at least 3: 20 slices give 13 stacks, 24
// give 16 and so 15, and 3 give 2, then 1, raised to 3.
int GLSphereFactory::DerivedStacks(int slices)
{
    const int c = 2 * slices / 3;
    return std::max(3, (c % 2 != 0) ? c : c - 1);
}

GLSphere* GLSphereFactory::Get(const QGLContext* context, double radius, int slices, int stacks, int drawStyle)
{
    // Resolved before the lookup, so 24 slices with 0 stacks and 24 slices with 15 stacks share
    // one record.
    if (stacks == 0)
        stacks = DerivedStacks(slices);
    PrimitiveCache<GLSphere>& cache = Spheres();
    if (!cache.scratch) {
        cache.scratch = std::make_unique<GLSphere>();
        SphereQuadric().Acquire();
    }
    GLSphere& key = *cache.scratch;
    key.DeleteList();
    key.context = context;
    key.radius = radius;
    key.slices = slices;
    key.stacks = stacks;
    key.drawStyle = drawStyle;
    if (!context)
        return &key;
    auto it = cache.records.find(&key);
    if (it != cache.records.end())
        return it->second.get();
    auto record = std::make_unique<GLSphere>();
    record->context = context;
    record->radius = radius;
    record->slices = slices;
    record->stacks = stacks;
    record->drawStyle = drawStyle;
    SphereQuadric().Acquire();
    GLSphere* result = record.get();
    cache.records.emplace(result, std::move(record));
    return result;
}

void GLSphereFactory::Free(const QGLContext* context)
{
    PrimitiveCache<GLSphere>& cache = Spheres();
    const int count = EraseRecords(cache.records, context);
    for (int i = 0; i < count; ++i)
        SphereQuadric().Release();
    if (cache.records.empty() && cache.scratch) {
        cache.scratch.reset();
        SphereQuadric().Release();
    }
    qCDebug(VelorixTrace).noquote()
        << QStringLiteral("GLSphereFactory::Free() releasing %1 spheres.").arg(count);
}

int GLSphereFactory::Count()
{
    return int(Spheres().records.size());
}

// ---- Disks

GLDiskParams::GLDiskParams() = default;

GLDiskParams::GLDiskParams(const QGLContext* context_, double innerRadius_, double outerRadius_, int slices_,
                           int loops_)
    : context(context_), innerRadius(innerRadius_), outerRadius(outerRadius_), slices(slices_), loops(loops_)
{
}

// Derived from the ordering, so equality and the cache lookup cannot disagree.
bool GLDiskParams::operator==(const GLDiskParams& other) const
{
    return !(*this < other) && !(other < *this);
}

// Compares the plain parameters first and the colour lists last, colour by colour; if one list is
// the beginning of the other, the shorter sorts first.
bool GLDiskParams::operator<(const GLDiskParams& other) const
{
    const auto key = [](const GLDiskParams& p) {
        return std::tie(p.context, p.slices, p.loops, p.colorCount, p.outerRadius, p.innerRadius, p.innerAlpha,
                        p.outerAlpha, p.startAngle, p.sweepAngle, p.drawStyle, p.orientation, p.normals,
                        p.textureCoords);
    };
    if (key(*this) < key(other))
        return true;
    if (key(other) < key(*this))
        return false;
    const int n = std::min(colors.size(), other.colors.size());
    for (int i = 0; i < n; ++i) {
        // The alpha byte is masked out because drawing takes opacity from innerAlpha and
        // outerAlpha, not from the colours.
        const QRgb a = colors[i].rgb() & 0xffffff;
        const QRgb b = other.colors[i].rgb() & 0xffffff;
        if (a != b)
            return a < b;
    }
    return colors.size() < other.colors.size();
}

GLDisk::GLDisk(const GLDiskParams& params_) : params(params_)
{
}

GLDisk::~GLDisk()
{
    DeleteList();
}

void GLDisk::DeleteList()
{
    if (list != 0)
        DeleteContextList(params.context, list);
    list = 0;
    compiled = false;
}

void GLDisk::Draw(bool immediate)
{
    CompileOrCall(*this, immediate);
}

// Splits the sweep evenly among the colours. A full turn of 60 slices with 3 colours becomes three
// sectors of 120 degrees and 20 slices each. Replaying a list does not come through here, so
// lastSectors then keeps what the last direct run recorded.
void GLDisk::DrawDirect()
{
    lastSectors.clear();
    const int n = std::min(params.colorCount, int(params.colors.size()));
    if (n <= 0) {
        // An invalid colour makes gluDisk issue no glColor, so the current colour or material
        // applies.
        gluDisk(QColor(), params.startAngle, params.sweepAngle, params.slices);
        return;
    }
    const double sector = params.sweepAngle / n;
    // The minimum can raise the total: 8 slices over 4 colours give 3 each, 12 in all.
    const int slices = std::max(3, params.slices / n);
    for (int i = 0; i < n; ++i)
        gluDisk(params.colors[i], params.startAngle + i * sector, sector, slices);
}

// Draws one sector, with angles in degrees measured from +y towards +x. Invalid sizes draw nothing
// and return false, before the sector is recorded.
bool GLDisk::gluDisk(const QColor& color, double startAngle, double sweepAngle, int slices)
{
    const GLDiskParams& p = params;
    slices = std::min(slices, 239);
    if (slices < 2 || p.loops < 1 || p.outerRadius <= 0.0 || p.innerRadius < 0.0 || p.innerRadius > p.outerRadius) {
        qWarning("GLDisk::gluDisk() invalid parameters!");
        return false;
    }
    if (sweepAngle < -360.0 || sweepAngle > 360.0)
        sweepAngle = 360.0;
    // Turns a backward sweep into the same sector swept forwards: start 90 with sweep -30 becomes
    // start 60 with sweep 30.
    if (sweepAngle < 0.0) {
        startAngle += sweepAngle;
        sweepAngle = -sweepAngle;
    }
    lastSectors.append({startAngle, sweepAngle, slices});
    const bool fullSweep = sweepAngle == 360.0;
    // In a full turn the last spoke lies on the first, so points and lines leave it out.
    const int spokes = fullSweep ? slices : slices + 1;
    QVector<double> sines(slices + 1), cosines(slices + 1);
    for (int i = 0; i <= slices; ++i) {
        const double angle = startAngle * M_PI / 180.0 + (sweepAngle * M_PI / 180.0) * i / slices;
        sines[i] = std::sin(angle);
        cosines[i] = std::cos(angle);
    }
    if (fullSweep) {
        // Rounding makes the sine of a full turn differ slightly from that of the start; copying
        // the first values closes the seam exactly.
        sines[slices] = sines[0];
        cosines[slices] = cosines[0];
    }
    const bool outside = p.orientation != GLU_INSIDE;
    // One normal serves the whole flat disk.
    if (p.normals != GLU_NONE)
        glNormal3d(0.0, 0.0, outside ? 1.0 : -1.0);
    const bool fill = p.drawStyle == GLU_FILL;
    if (!fill && color.isValid())
        glColor4d(color.redF(), color.greenF(), color.blueF(), 1.0);
    const double deltaRadius = p.outerRadius - p.innerRadius;
    // Loop 0 is the outer edge and the last loop the inner one: radii 10 and 4 with 3 loops give
    // 10, 8, 6 and 4.
    const auto radiusAt = [&](int j) { return p.outerRadius - deltaRadius * j / p.loops; };
    const auto vertex = [&](double r, int i) {
        if (fill && color.isValid()) {
            // Fades the alpha linearly from outer to inner edge. With radii 10 and 4 and alphas 1
            // outside and 0 inside, radius 7 gives f 0.5 and alpha 0.5. Equal radii use f 0 to
            // avoid dividing by zero.
            const double f = deltaRadius > 0.0 ? (p.outerRadius - r) / deltaRadius : 0.0;
            glColor4d(color.redF(), color.greenF(), color.blueF(),
                      p.outerAlpha - f * (p.outerAlpha - p.innerAlpha));
        }
        if (p.textureCoords) {
            // Maps the disk into the unit texture square: the centre lands on (0.5, 0.5) and the
            // outer edge on a circle of radius 0.5.
            const double t = r / p.outerRadius / 2.0;
            glTexCoord2d(0.5 + t * sines[i], 0.5 + t * cosines[i]);
        }
        glVertex3d(r * sines[i], r * cosines[i], 0.0);
    };
    const auto strip = [&](int j) {
        glBegin(GL_QUAD_STRIP);
        for (int i = 0; i <= slices; ++i) {
            // The order of the pair sets the winding, so that the front face agrees with the
            // normal: counter-clockwise seen from +z for outside, reversed for inside.
            if (outside) {
                vertex(radiusAt(j), i);
                vertex(radiusAt(j + 1), i);
            } else {
                vertex(radiusAt(j + 1), i);
                vertex(radiusAt(j), i);
            }
        }
        glEnd();
    };
    const auto ring = [&](double r) {
        glBegin(GL_LINE_STRIP);
        for (int i = 0; i <= slices; ++i)
            vertex(r, i);
        glEnd();
    };
    const auto spoke = [&](int i) {
        glBegin(GL_LINE_STRIP);
        for (int j = 0; j <= p.loops; ++j)
            vertex(radiusAt(j), i);
        glEnd();
    };

    switch (p.drawStyle) {
    case GLU_FILL:
        // Without a hole the innermost loop becomes a fan around the centre and the other loops
        // strips. With 3 loops that is a fan and strips 0 and 1; with 1 loop, the fan alone.
        if (p.innerRadius == 0.0) {
            glBegin(GL_TRIANGLE_FAN);
            vertex(0.0, 0);
            if (outside) {
                // Angles grow clockwise seen from +z, so the outside face runs through them
                // backwards.
                for (int i = slices; i >= 0; --i)
                    vertex(radiusAt(p.loops - 1), i);
            } else {
                for (int i = 0; i <= slices; ++i)
                    vertex(radiusAt(p.loops - 1), i);
            }
            glEnd();
            for (int j = 0; j <= p.loops - 2; ++j)
                strip(j);
        } else {
            for (int j = 0; j <= p.loops - 1; ++j)
                strip(j);
        }
        break;
    case GLU_POINT:
        glBegin(GL_POINTS);
        for (int i = 0; i < spokes; ++i)
            for (int j = 0; j <= p.loops; ++j)
                vertex(radiusAt(j), i);
        glEnd();
        break;
    case GLU_LINE:
        if (p.innerRadius == p.outerRadius) {
            ring(p.outerRadius);
        } else {
            for (int j = 0; j <= p.loops; ++j)
                ring(radiusAt(j));
            for (int i = 0; i < spokes; ++i)
                spoke(i);
        }
        break;
    case GLU_SILHOUETTE:
        // A partial sector also needs its two straight sides to close the outline.
        if (sweepAngle < 360.0) {
            spoke(0);
            spoke(slices);
        }
        ring(p.outerRadius);
        if (p.innerRadius != p.outerRadius)
            ring(p.innerRadius);
        break;
    default:
        break;
    }
    return true;
}

GLDisk* GLDiskFactory::Get(const GLDiskParams& params)
{
    DiskCache& cache = Disks();
    if (!cache.scratch)
        cache.scratch = std::make_unique<GLDisk>(params);
    GLDisk& key = *cache.scratch;
    key.DeleteList();
    key.params = params;
    // Limited before the lookup, so a count of 5 with 3 colours finds the same record as a count
    // of 3.
    key.params.colorCount = std::min(params.colorCount, int(params.colors.size()));
    if (!params.context)
        return &key;
    auto it = cache.records.find(&key.params);
    if (it != cache.records.end())
        return it->second.get();
    auto record = std::make_unique<GLDisk>(key.params);
    GLDisk* result = record.get();
    // The key points into the record's own params, which stay in place on the heap for as long as
    // the entry exists.
    cache.records.emplace(&result->params, std::move(record));
    return result;
}

void GLDiskFactory::Free(const QGLContext* context)
{
    DiskCache& cache = Disks();
    int count = 0;
    // Disks keep their context inside params, so they need their own loop, and there is no quadric
    // count to lower.
    for (auto it = cache.records.begin(); it != cache.records.end();) {
        if (!context || it->second->params.context == context) {
            it = cache.records.erase(it);
            ++count;
        } else {
            ++it;
        }
    }
    if (cache.records.empty())
        cache.scratch.reset();
    qCDebug(VelorixTrace, "GLDiskFactory::Free() releasing %d disks.", count);
}

int GLDiskFactory::Count()
{
    return int(Disks().records.size());
}

// Sets depth testing, one light and the material highlight in the current context; call it with
// the modelview matrix in which the light direction is meant.
void SetUpDepthAndLight()
{
    glDepthMask(GL_TRUE);
    // Fragments at equal depth pass, so something drawn later on the same surface replaces what is
    // there.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glClearDepth(1.0);

    const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // The last component 0 makes the light directional, shining from the upper left front. OpenGL
    // transforms it by the modelview matrix at the time of the call.
    const GLfloat position[4] = {-1.0f, 1.0f, 1.0f, 0.0f};
    const GLfloat ambient[4] = {0.35f, 0.35f, 0.35f, 1.0f};
    const GLfloat diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat specular[4] = {0.85f, 0.85f, 0.85f, 1.0f};
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    // Removes the default global ambient light, leaving light 0 as the source of ambient light set
    // up here.
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // Normals are used at the length they arrive with, so a scaling modelview matrix would change
    // the brightness.
    glDisable(GL_NORMALIZE);

    const GLfloat materialSpecular[4] = {0.99f, 0.99f, 0.99f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, materialSpecular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 100.0f);
}
