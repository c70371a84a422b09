#ifndef VELORIX_GRAPHICS_SURFACES_VERTEXARRAYS_H
#define VELORIX_GRAPHICS_SURFACES_VERTEXARRAYS_H

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

// What the contour line arrays, the triangle meshes and the contour grids
// share while their vertices are collected and once their arrays are built.

// Coordinates closer than this count as the same.
constexpr double SameCoordinate = 2.220446049250313e-15;
bool SameCoordinates(const double* a, const double* b);
// Whether two vertex positions are one point, as the views judge it.
bool SamePosition(const double* a, const double* b);

// The largest distance of a built point array from a centre. Views ask on
// every frame with the same centre, so the last answer is kept.
class BoundingRadiusCache
{
public:
    // built: the points are final, so a kept answer for this centre holds.
    double Radius(bool built, const std::vector<float>& positions, int count, const double* centre);
    void Clear() { *this = BoundingRadiusCache(); }

private:
    double m_Centre[3] = { 0, 0, 0 };
    double m_Radius = 0.0;
};

// The order of the final arrays: level, then layer, then column (the row is
// not compared), so each level comes out whole and in layer order.
template <class Vertex>
bool VertexKeyLess(const Vertex* a, const Vertex* b)
{
    if (a->level != b->level)
        return a->level < b->level;
    if (a->layer != b->layer)
        return a->layer < b->layer;
    return a->column < b->column;
}

// Finds, among the vertices made so far, those at the given points made for
// the same level by a neighbouring grid square (layer, row and column within
// one; -1 leaves a key out). Vertices are made in layer order, so the walk
// goes backwards and stops at the first one too far behind; of several
// matches the earliest made wins.
// The list holds owning or plain pointers; empty entries are skipped.
template <class List, class Vertex, int N>
void FindSharedVertices(const List& vertices, double level, int a, int b, int c, const double* const (&points)[N],
                        Vertex* (&found)[N])
{
    for (auto entry = vertices.rbegin(); entry != vertices.rend(); ++entry) {
        if (!*entry)
            continue;
        Vertex* vertex = &**entry;
        const long long da = a == -1 ? 0 : std::llabs(static_cast<long long>(vertex->layer) - a);
        const long long db = b == -1 ? 0 : std::llabs(static_cast<long long>(vertex->row) - b);
        const long long dc = c == -1 ? 0 : std::llabs(static_cast<long long>(vertex->column) - c);
        if (da > 1 || (a == -1 && db > 1) || (a == -1 && b == -1 && dc > 1))
            return;
        if (vertex->level != level || db > 1 || dc > 1)
            continue;
        for (int k = 0; k < N; ++k)
            if (SamePosition(vertex->position, points[k]))
                found[k] = vertex;
    }
}

// The elements of a list of the linked form that keep() accepts, in list
// order (removed entries are null).
template <class Element, class Keep>
std::vector<Element*> KeptElements(const std::vector<std::unique_ptr<Element>>& list, Keep keep)
{
    std::vector<Element*> kept;
    for (const auto& element : list)
        if (element && keep(*element))
            kept.push_back(element.get());
    return kept;
}

// Empties a build's final arrays and gives their memory back (swapped with
// empty ones: assigning {} would keep the storage).
template <class... Arrays>
void FreeArrays(Arrays&... arrays)
{
    (Arrays().swap(arrays), ...);
}

// Puts the kept vertices and elements in the final arrays' order (each
// element by its first vertex), numbers the vertices in that order and
// copies their positions and levels.
template <class Vertex, class Element, class FirstVertex>
void FillVertexArrays(std::vector<Vertex*>& vertices, std::vector<Element*>& elements, FirstVertex firstVertex,
                      std::vector<float>& positions, std::vector<float>& values)
{
    std::stable_sort(vertices.begin(), vertices.end(), VertexKeyLess<Vertex>);
    std::stable_sort(elements.begin(), elements.end(), [&firstVertex](const Element* a, const Element* b) {
        return VertexKeyLess(firstVertex(*a), firstVertex(*b));
    });
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vertex* vertex = vertices[i];
        vertex->number = int(i);
        for (std::size_t k = 0; k < 3; ++k)
            positions[3 * i + k] = float(vertex->position[k]);
        values[i] = float(vertex->level);
    }
}

// The end of a pass over the linked form: the vertices marked deleted go,
// the others drop the emptied entries of their element lists (cleanList),
// and the vertex list closes its gaps.
template <class BuildData, class CleanList>
void RemoveDeletedVertices(BuildData& data, CleanList cleanList)
{
    auto& vertices = data.vertices();
    for (std::size_t i = 0; i < vertices.size(); ++i)
        if (vertices[i] && vertices[i]->deleted)
            data.deleteVertex(i);
    for (const auto& vertex : vertices)
        if (vertex)
            cleanList(*vertex);
    data.compactVertices();
}

#endif
