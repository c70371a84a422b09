/*
 * Compares points, either within a fixed tolerance per coordinate or by the views' own test, and
 * measures how far an array of points reaches from a centre.
 */
#include "graphics/surfaces/vertexarrays.h"

#include "graphics/view/glviewwidget.h"

#include <algorithm>
#include <cmath>

bool SameCoordinates(const double* a, const double* b)
{
    return std::fabs(a[0] - b[0]) <= SameCoordinate && std::fabs(a[1] - b[1]) <= SameCoordinate
        && std::fabs(a[2] - b[2]) <= SameCoordinate;
}

bool SamePosition(const double* a, const double* b)
{
    return CGLViewWidget::SamePoint(a, b);
}

double BoundingRadiusCache::Radius(bool built, const std::vector<float>& positions, int count, const double* centre)
{
    // A kept radius of 0 counts as no answer, so a set without extent is measured again.
    if (built && m_Radius > 0.0 && SameCoordinates(centre, m_Centre))
        return m_Radius;
    double largest = 0.0;
    for (int i = 0; i < count; ++i) {
        double squared = 0.0;
        for (int k = 0; k < 3; ++k) {
            const double d = double(positions[3 * std::size_t(i) + std::size_t(k)]) - centre[k];
            squared += d * d;
        }
        largest = std::max(largest, squared);
    }
    // Only the largest square needs a root.
    m_Radius = std::sqrt(largest);
    std::copy(centre, centre + 3, m_Centre);
    return m_Radius;
}
