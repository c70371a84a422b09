#ifndef VELORIX_GRAPHICS_VIEW_GLVIEWSTATE_H
#define VELORIX_GRAPHICS_VIEW_GLVIEWSTATE_H

#include "graphics/gl/glselection.h"
#include "utils/core/uniqueid.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QElapsedTimer>
#include <GL/gl.h>

#include <array>
#include <climits>
#include <vector>

class CContour;
class CSurface;

// One surface or contour attached to a view, with the display list the
// surface drawing compiled for this view.
struct CGLObjectEntry
{
    QPointer<QObject> object;
    int listStyle = 1;
    double listViewDir[3] = {0.0, 0.0, 0.0};
    GLuint list = 0;
    bool listValid = false;
    bool shown = true;

    CSurface* Surface() const;
    CContour* Contour() const;
    bool operator==(const CGLObjectEntry& other) const;
    bool operator!=(const CGLObjectEntry& other) const { return !(*this == other); }
};

// Everything another view may copy to look the same as a view: camera,
// view box, interaction state, quality of the frame and the attached
// surfaces and contours. A plain value, compared field by field.
struct CGLViewStateData
{
    using Vector3 = std::array<double, 3>;

    bool fitPending = true;
    bool active = true;
    bool notifyModelView = true;
    double modelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int viewport[4] = {0, 0, 0, 0};
    int renderMode = GL_RENDER;
    CGLSelectionBuffer selection{64};
    QString statusText;
    QElapsedTimer pressTime;
    int dragState = 0;
    double pickSize = 3.0;
    int lastX = 0;
    int lastY = 0;
    int pressX = 0;
    int pressY = 0;
    bool dragging = false;
    bool ignoreMouse = false;
    bool relaying = false;
    bool inClick = false;
    bool manualDraw = false;
    double manualValue = 0.0;
    Vector3 rotationCentre{{0.0, 0.0, 0.0}};
    bool moveAtoms = false;
    double left = -5.0;
    double right = 5.0;
    double top = 5.0;
    double bottom = -5.0;
    double zNear = 0.0;
    double zFar = 2.0;
    double zoom = 1.0;
    double unitsPerPixel = 1.0;
    Vector3 topLeft{{0.0, 0.0, 0.0}};
    Vector3 bottomRight{{0.0, 0.0, 0.0}};
    Vector3 down{{0.0, -1.0, 0.0}};
    Vector3 up{{0.0, 1.0, 0.0}};
    Vector3 rightVector{{1.0, 0.0, 0.0}};
    Vector3 leftVector{{-1.0, 0.0, 0.0}};
    Vector3 viewDir{{0.0, 0.0, -1.0}};
    Vector3 toViewer{{0.0, 0.0, 1.0}};
    int viewWidth = 0;
    int viewHeight = 0;
    bool capturing = false;
    int tileIndex = 0;
    int tileCount = 1;
    int sphereSlices = 5;
    int cylinderSlices = 5;
    int maxElementsIndices = 1000;
    bool mesaRenderer = false;
    bool preview = false;
    bool contextPending = false;
    int menuX = INT_MAX;
    int menuY = INT_MAX;
    bool menuShowing = false;
    bool dragArmed = false;
    bool altLatch = false;
    int dropButtons = 0;
    std::vector<Vector3> planePoints;
    QRect rubberBand; // QRect(): no band
    QList<BRUtil_UniqueID> viewKey; // mark clients drawn by this view
    bool drawingReference = false;
    std::vector<CGLObjectEntry> surfaces;
    std::vector<CGLObjectEntry> contours;

    bool operator==(const CGLViewStateData& other) const;
    bool operator!=(const CGLViewStateData& other) const { return !(*this == other); }
};

#endif
