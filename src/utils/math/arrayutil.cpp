/*
 * Hands out C-style vectors, matrices and three-level arrays, and works on small value lists. A
 * matrix is an array of row pointers with a separate block for each row, and a three-level array
 * is an array of such matrices, so freeing one needs the counts it was made with. Blocks come from
 * a replaceable pair of allocate and release functions. An allocator returns null for a size below
 * one or when memory runs out, and in the latter case first gives back what it had already
 * obtained.
 */
#include "utils/math/arrayutil.h"

#include <QSet>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

void* HeapAllocate(std::size_t bytes)
{
    return std::malloc(bytes);
}

void HeapRelease(void* block)
{
    std::free(block);
}

// A block goes back through the release function in force at that moment, not the one from when it
// was made. Change the pair only when no blocks are held or the new release function accepts them.
std::atomic<void* (*)(std::size_t)> g_allocate{HeapAllocate};
std::atomic<void (*)(void*)> g_release{HeapRelease};

template <typename T>
T* AllocateBlock(std::size_t count)
{
    // The memory is raw and no constructor runs, so T must be a plain type; here it is a number, a
    // character or a pointer.
    return static_cast<T*>(g_allocate.load()(count * sizeof(T)));
}

void ReleaseBlock(void* block)
{
    // Spares a replaced release function from having to handle null, and lets the one-dimensional
    // free functions accept it.
    if (block)
        g_release.load()(block);
}

template <typename T>
T* AllocVector(int n, bool clear)
{
    // Null therefore means either a bad size or a failed allocation.
    if (n < 1)
        return nullptr;
    T* vector = AllocateBlock<T>(static_cast<std::size_t>(n));
    // T() is zero for numbers and null for pointers. Without clear the content is undefined until
    // the caller writes it.
    if (vector && clear)
        std::fill_n(vector, n, T());
    return vector;
}

template <typename T>
void ZeroVector(T* vector, int n)
{
    // The length is taken on trust: n must not exceed the count the vector was made with.
    if (vector && n >= 1)
        std::fill_n(vector, n, T());
}

// A row-pointer array whose row i holds rowLength(i) elements. Rows are not
// cleared here; on failure everything allocated so far is given back.
template <typename T, typename RowLength>
T** AllocRows(int rows, RowLength rowLength)
{
    // Callers have checked that rows is at least 1; a negative value would turn into a huge size
    // in the cast.
    T** matrix = AllocateBlock<T*>(static_cast<std::size_t>(rows));
    if (!matrix)
        return nullptr;
    for (int i = 0; i < rows; ++i) {
        matrix[i] = AllocateBlock<T>(static_cast<std::size_t>(rowLength(i)));
        if (!matrix[i]) {
            // Only rows 0 to i - 1 are given back: row i is null and the entries after it were
            // never set.
            for (int k = 0; k < i; ++k)
                ReleaseBlock(matrix[k]);
            ReleaseBlock(matrix);
            return nullptr;
        }
    }
    return matrix;
}

template <typename T, typename RowLength>
void ZeroRows(T** matrix, int rows, RowLength rowLength)
{
    for (int i = 0; i < rows; ++i)
        if (matrix[i])
            std::fill_n(matrix[i], rowLength(i), T());
}

// Takes the row count of the allocation: a smaller one would leak rows and a larger one would read
// past the pointer array. Row lengths play no part, so plain, character and triangular matrices
// share it.
template <typename T>
void FreeRows(T** matrix, int rows)
{
    if (!matrix || rows < 1)
        return;
    for (int i = 0; i < rows; ++i) {
        ReleaseBlock(matrix[i]);
        matrix[i] = nullptr;
    }
    // The caller's own pointer keeps its old value and must not be used again.
    ReleaseBlock(matrix);
}

// count parts made by allocatePart (uncleared); on failure the parts made so
// far go back through freePart.
template <typename Part>
Part* AllocParts(int count, const std::function<Part()>& allocatePart,
                 const std::function<void(Part)>& freePart)
{
    // Callers have checked that count is at least 1. The parts are whole matrices, built by the
    // callback.
    Part* parts = AllocateBlock<Part>(static_cast<std::size_t>(count));
    if (!parts)
        return nullptr;
    for (int i = 0; i < count; ++i) {
        parts[i] = allocatePart();
        if (!parts[i]) {
            // As with rows, only the finished parts are given back; the part that failed has
            // already cleaned up after itself.
            for (int k = 0; k < i; ++k)
                freePart(parts[k]);
            ReleaseBlock(parts);
            return nullptr;
        }
    }
    return parts;
}

template <typename Part>
void FreeParts(Part* parts, int count, const std::function<void(Part)>& freePart)
{
    if (!parts || count < 1)
        return;
    for (int i = 0; i < count; ++i) {
        // Each part must go before the outer array, which holds the only pointers to them here.
        freePart(parts[i]);
        parts[i] = nullptr;
    }
    ReleaseBlock(parts);
}

// Character rows carry one byte more than their columns, always zero.
auto CharRowLength(int columns)
{
    // Five columns make rows of six bytes; the row index is ignored, as all rows are equally long.
    return [columns](int) { return columns + 1; };
}

auto PlainRowLength(int columns)
{
    return [columns](int) { return columns; };
}

// Row 0 holds one element and row 2 holds three, so three rows take six in all. An element [i][j]
// exists only for j <= i.
int TriangularRowLength(int row)
{
    return row + 1;
}

template <typename T>
T** AllocPlainMatrix(int rows, int columns, bool clear)
{
    if (rows < 1 || columns < 1)
        return nullptr;
    T** matrix = AllocRows<T>(rows, PlainRowLength(columns));
    if (matrix && clear)
        ZeroRows(matrix, rows, PlainRowLength(columns));
    return matrix;
}

template <typename T>
void ZeroPlainMatrix(T** matrix, int rows, int columns)
{
    if (matrix && rows >= 1 && columns >= 1)
        ZeroRows(matrix, rows, PlainRowLength(columns));
}

} // namespace

// Installs a new pair and returns the old one, which can be passed back to restore it. A null
// member selects the malloc or free default for that function alone.
ArrayHeap SetArrayHeap(ArrayHeap heap)
{
    ArrayHeap previous{g_allocate.exchange(heap.allocate ? heap.allocate : HeapAllocate),
                       g_release.exchange(heap.release ? heap.release : HeapRelease)};
    return previous;
}

// --- one-dimensional kinds

unsigned char* AllocByteArray(int n, bool clear)
{
    return AllocVector<unsigned char>(n, clear);
}

void ZeroByteArray(unsigned char* array, int n)
{
    ZeroVector(array, n);
}

void FreeByteArray(unsigned char* array)
{
    ReleaseBlock(array);
}

// n counts the characters without the terminator: n = 5 allocates six bytes and sets the sixth to
// zero, even when the rest is not cleared.
char* AllocCharArray(int n, bool clear)
{
    if (n < 1)
        return nullptr;
    char* text = AllocVector<char>(n + 1, clear);
    if (text)
        text[n] = 0;
    return text;
}

void ZeroCharArray(char* array, int n)
{
    // The check is needed here because n + 1 would turn a count of 0 into 1 and pass the test in
    // ZeroVector().
    if (n >= 1)
        ZeroVector(array, n + 1);
}

void FreeCharArray(char* array)
{
    ReleaseBlock(array);
}

int* AllocIntArray(int n, bool clear)
{
    return AllocVector<int>(n, clear);
}

void ZeroIntArray(int* array, int n)
{
    ZeroVector(array, n);
}

void FreeIntArray(int* array)
{
    ReleaseBlock(array);
}

double* AllocDoubleArray(int n, bool clear)
{
    return AllocVector<double>(n, clear);
}

void ZeroDoubleArray(double* array, int n)
{
    ZeroVector(array, n);
}

void FreeDoubleArray(double* array)
{
    ReleaseBlock(array);
}

// Makes only the array of pointers. What they point to belongs to the caller, and
// FreeDoublePtrArray() does not release it.
double** AllocDoublePtrArray(int n, bool clear)
{
    return AllocVector<double*>(n, clear);
}

void ZeroDoublePtrArray(double** array, int n)
{
    ZeroVector(array, n);
}

void FreeDoublePtrArray(double** array)
{
    ReleaseBlock(array);
}

int** AllocIntPtrArray(int n, bool clear)
{
    return AllocVector<int*>(n, clear);
}

void ZeroIntPtrArray(int** array, int n)
{
    ZeroVector(array, n);
}

// Releases the pointer array alone; the arrays it refers to must be freed separately, and before
// it if this is the only place that holds them.
void FreeIntPtrArray(int** array)
{
    ReleaseBlock(array);
}

// --- matrices

char** AllocCharMatrix(int rows, int columns, bool clear)
{
    if (rows < 1 || columns < 1)
        return nullptr;
    char** matrix = AllocRows<char>(rows, CharRowLength(columns));
    if (!matrix)
        return nullptr;
    // The terminators are set whether or not clear is given, so each row is bounded as text from
    // the start.
    for (int i = 0; i < rows; ++i)
        matrix[i][columns] = 0;
    if (clear)
        ZeroRows(matrix, rows, CharRowLength(columns));
    return matrix;
}

void ZeroCharMatrix(char** matrix, int rows, int columns)
{
    if (matrix && rows >= 1 && columns >= 1)
        ZeroRows(matrix, rows, CharRowLength(columns));
}

void FreeCharMatrix(char** matrix, int rows)
{
    FreeRows(matrix, rows);
}

int** AllocIntMatrix(int rows, int columns, bool clear)
{
    return AllocPlainMatrix<int>(rows, columns, clear);
}

void ZeroIntMatrix(int** matrix, int rows, int columns)
{
    ZeroPlainMatrix(matrix, rows, columns);
}

void FreeIntMatrix(int** matrix, int rows)
{
    FreeRows(matrix, rows);
}

double** AllocDoubleMatrix(int rows, int columns, bool clear)
{
    return AllocPlainMatrix<double>(rows, columns, clear);
}

void ZeroDoubleMatrix(double** matrix, int rows, int columns)
{
    ZeroPlainMatrix(matrix, rows, columns);
}

void FreeDoubleMatrix(double** matrix, int rows)
{
    FreeRows(matrix, rows);
}

// Makes the lower triangle with its diagonal, n rows of growing length, for a square matrix that
// needs only one half stored.
double** AllocTriangularMatrix(int n, bool clear)
{
    if (n < 1)
        return nullptr;
    double** matrix = AllocRows<double>(n, TriangularRowLength);
    if (matrix && clear)
        ZeroRows(matrix, n, TriangularRowLength);
    return matrix;
}

void ZeroTriangularMatrix(double** matrix, int n)
{
    if (matrix && n >= 1)
        ZeroRows(matrix, n, TriangularRowLength);
}

void FreeTriangularMatrix(double** matrix, int n)
{
    FreeRows(matrix, n);
}

// --- three-dimensional kinds

char*** AllocChar3DArray(int count, int rows, int columns, bool clear)
{
    if (count < 1 || rows < 1 || columns < 1)
        return nullptr;
    // The parts are made uncleared and zeroed together once all exist, so a failed allocation
    // wastes no clearing. The second callback undoes finished matrices if a later one fails.
    char*** array = AllocParts<char**>(
        count, [=] { return AllocCharMatrix(rows, columns, false); },
        [=](char** part) { FreeCharMatrix(part, rows); });
    if (array && clear)
        ZeroChar3DArray(array, count, rows, columns);
    return array;
}

void ZeroChar3DArray(char*** array, int count, int rows, int columns)
{
    if (!array || count < 1)
        return;
    for (int i = 0; i < count; ++i)
        ZeroCharMatrix(array[i], rows, columns);
}

void FreeChar3DArray(char*** array, int count, int rows)
{
    // The allocator gives no array for such a row count, so there is nothing to release.
    if (rows < 1)
        return;
    FreeParts<char**>(array, count, [=](char** part) { FreeCharMatrix(part, rows); });
}

double*** AllocDouble3DArray(int count, int rows, int columns, bool clear)
{
    if (count < 1 || rows < 1 || columns < 1)
        return nullptr;
    double*** array = AllocParts<double**>(
        count, [=] { return AllocDoubleMatrix(rows, columns, false); },
        [=](double** part) { FreeDoubleMatrix(part, rows); });
    if (array && clear)
        ZeroDouble3DArray(array, count, rows, columns);
    return array;
}

void ZeroDouble3DArray(double*** array, int count, int rows, int columns)
{
    if (!array || count < 1)
        return;
    for (int i = 0; i < count; ++i)
        ZeroDoubleMatrix(array[i], rows, columns);
}

void FreeDouble3DArray(double*** array, int count, int rows)
{
    if (rows < 1)
        return;
    FreeParts<double**>(array, count, [=](double** part) { FreeDoubleMatrix(part, rows); });
}

// Each of the count parts is a triangle of the same size: two parts of three rows hold 2 * 6 = 12
// values.
double*** AllocTriangular3DArray(int count, int rows, bool clear)
{
    if (count < 1 || rows < 1)
        return nullptr;
    double*** array = AllocParts<double**>(
        count, [=] { return AllocTriangularMatrix(rows, false); },
        [=](double** part) { FreeTriangularMatrix(part, rows); });
    if (array && clear)
        ZeroTriangular3DArray(array, count, rows);
    return array;
}

void ZeroTriangular3DArray(double*** array, int count, int rows)
{
    if (!array || count < 1)
        return;
    for (int i = 0; i < count; ++i)
        ZeroTriangularMatrix(array[i], rows);
}

void FreeTriangular3DArray(double*** array, int count, int rows)
{
    if (rows < 1)
        return;
    FreeParts<double**>(array, count, [=](double** part) { FreeTriangularMatrix(part, rows); });
}

// --- value lists

bool GetIntListRange(const QList<int>& list, int& minimum, int& maximum)
{
    // An empty list leaves both outputs as they were, so the result must be tested before they are
    // used.
    if (list.isEmpty())
        return false;
    const auto range = std::minmax_element(list.cbegin(), list.cend());
    minimum = *range.first;
    maximum = *range.second;
    return true;
}

// The sums are not checked, so the caller must keep each value plus offset within the range of
// int.
void OffsetIntList(QList<int>& list, int offset)
{
    for (int& value : list)
        value += offset;
}

namespace {

template <typename List>
void KeepFirstOccurrences(List& list)
{
    // The set answers whether a value was seen, while the second list keeps the order: 3, 1, 3, 2
    // becomes 3, 1, 2.
    QSet<typename List::value_type> seen;
    List kept;
    kept.reserve(list.size());
    for (const auto& value : qAsConst(list))
        if (!seen.contains(value)) {
            seen.insert(value);
            kept.append(value);
        }
    // Equal sizes mean nothing was dropped, and the list is then left unassigned.
    if (kept.size() != list.size())
        list = kept;
}

// Order and repeats come from a, while b only decides membership: a = 4, 2, 4 with b = 4, 9 gives
// 4, 4.
template <typename List>
void KeepCommon(const List& a, const List& b, List& out)
{
    List common;
    if (!a.isEmpty() && !b.isEmpty()) {
        const QSet<typename List::value_type> inB(b.cbegin(), b.cend());
        for (const auto& value : a)
            if (inB.contains(value))
                common.append(value);
    }
    // Assigned last, so out may be the same list as a or b.
    out = common;
}

} // namespace

void MakeUniqueIntList(QList<int>& list)
{
    KeepFirstOccurrences(list);
}

void MakeUniqueStringList(QStringList& list)
{
    KeepFirstOccurrences(list);
}

bool IntListHasDuplicates(const QList<int>& list)
{
    // Stops at the first repeat, so a list with an early duplicate is not read to its end.
    QSet<int> seen;
    for (int value : list) {
        if (seen.contains(value))
            return true;
        seen.insert(value);
    }
    return false;
}

bool IntListHasNonPositive(const QList<int>& list)
{
    return std::any_of(list.cbegin(), list.cend(), [](int value) { return value < 1; });
}

bool DoubleListHasNonPositive(const QList<double>& list)
{
    // Zero counts as non-positive; NaN does not, since its comparison is false.
    return std::any_of(list.cbegin(), list.cend(), [](double value) { return value <= 0; });
}

// True when each value exceeds the one before by exactly step: 2, 5, 8 fits 3. A list with fewer
// than two values fits any step.
bool IsIntListStep(const QList<int>& list, int step)
{
    // The difference is taken in long long, as two ints far apart would overflow int.
    for (int i = 1; i < list.size(); ++i)
        if (static_cast<long long>(list[i]) - list[i - 1] != step)
            return false;
    return true;
}

void IntersectIntLists(const QList<int>& a, const QList<int>& b, QList<int>& out)
{
    KeepCommon(a, b, out);
}

void IntersectStringLists(const QStringList& a, const QStringList& b, QStringList& out)
{
    KeepCommon(a, b, out);
}

// Order 0 sorts upwards and 1 downwards; other values leave the list as it is.
void SortIntList(QList<int>& list, int order)
{
    // Equal ints cannot be told apart, so any sort gives the same list.
    if (order == 0)
        std::sort(list.begin(), list.end());
    else if (order == 1)
        std::sort(list.begin(), list.end(), std::greater<int>());
}

void RemoveNearDuplicates(QList<double>& list, double tolerance)
{
    if (list.size() < 2)
        return;
    QList<double> kept;
    kept.reserve(list.size());
    kept.append(list.first());
    for (int i = 1; i < list.size(); ++i) {
        const double difference = std::fabs(list[i] - kept.last());
        // The negated test also keeps a value when the difference is NaN. With a tolerance of zero
        // nothing is dropped, not even equal values.
        if (!(difference < tolerance))
            kept.append(list[i]);
    }
    list = kept;
}
