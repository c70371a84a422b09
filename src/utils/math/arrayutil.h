#ifndef VELORIX_UTILS_MATH_ARRAYUTIL_H
#define VELORIX_UTILS_MATH_ARRAYUTIL_H

#include <QList>
#include <QStringList>
#include <cstddef>

// Heap arrays of one, two and three dimensions for the numeric code. A matrix
// is an array of row pointers whose rows are separate blocks, so that every
// row can be handed on by itself; a three-dimensional array is an array of
// such matrices. Every allocator returns null for a size below 1 and, having
// freed whatever it had already allocated, when memory runs out. The last
// argument `clear` sets every element to zero. Clearing and freeing take the
// sizes given to the allocator and accept a null array.

// Byte buffer of n bytes.
unsigned char* AllocByteArray(int n, bool clear);
void ZeroByteArray(unsigned char* array, int n);
void FreeByteArray(unsigned char* array);

// Character string of n characters plus a terminating zero byte.
char* AllocCharArray(int n, bool clear);
void ZeroCharArray(char* array, int n);
void FreeCharArray(char* array);

// rows strings of columns characters, each with its terminating zero byte.
char** AllocCharMatrix(int rows, int columns, bool clear);
void ZeroCharMatrix(char** matrix, int rows, int columns);
void FreeCharMatrix(char** matrix, int rows);

// count character matrices of rows x columns.
char*** AllocChar3DArray(int count, int rows, int columns, bool clear);
void ZeroChar3DArray(char*** array, int count, int rows, int columns);
void FreeChar3DArray(char*** array, int count, int rows);

int* AllocIntArray(int n, bool clear);
void ZeroIntArray(int* array, int n);
void FreeIntArray(int* array);

int** AllocIntMatrix(int rows, int columns, bool clear);
void ZeroIntMatrix(int** matrix, int rows, int columns);
void FreeIntMatrix(int** matrix, int rows);

double* AllocDoubleArray(int n, bool clear);
void ZeroDoubleArray(double* array, int n);
void FreeDoubleArray(double* array);

double** AllocDoubleMatrix(int rows, int columns, bool clear);
void ZeroDoubleMatrix(double** matrix, int rows, int columns);
void FreeDoubleMatrix(double** matrix, int rows);

// Lower-triangular matrix of n rows; row i holds columns 0 to i.
double** AllocTriangularMatrix(int n, bool clear);
void ZeroTriangularMatrix(double** matrix, int n);
void FreeTriangularMatrix(double** matrix, int n);

// count double matrices of rows x columns.
double*** AllocDouble3DArray(int count, int rows, int columns, bool clear);
void ZeroDouble3DArray(double*** array, int count, int rows, int columns);
void FreeDouble3DArray(double*** array, int count, int rows);

// count lower-triangular matrices of rows rows.
double*** AllocTriangular3DArray(int count, int rows, bool clear);
void ZeroTriangular3DArray(double*** array, int count, int rows);
void FreeTriangular3DArray(double*** array, int count, int rows);

// n pointers to double arrays (the pointed-to arrays are the caller's).
double** AllocDoublePtrArray(int n, bool clear);
void ZeroDoublePtrArray(double** array, int n);
void FreeDoublePtrArray(double** array);

// n pointers to int arrays (the pointed-to arrays are the caller's).
int** AllocIntPtrArray(int n, bool clear);
void ZeroIntPtrArray(int** array, int n);
void FreeIntPtrArray(int** array);

// The heap behind every array above, the C library's by default. Tests put in
// an allocator that fails on purpose to reach the out-of-memory paths; it
// returns the one it replaces. Not for use while arrays are being allocated
// on other threads.
struct ArrayHeap
{
    void* (*allocate)(std::size_t bytes);
    void (*release)(void* block);
};
ArrayHeap SetArrayHeap(ArrayHeap heap);

// Value-list helpers. Lists passed by non-const reference are changed in place.

// The smallest and largest element; false, with the outputs untouched, for an
// empty list.
bool GetIntListRange(const QList<int>& list, int& minimum, int& maximum);
void OffsetIntList(QList<int>& list, int offset);
// Remove later repeats; first occurrences keep their order.
void MakeUniqueIntList(QList<int>& list);
void MakeUniqueStringList(QStringList& list);
bool IntListHasDuplicates(const QList<int>& list);
// Some element below 1.
bool IntListHasNonPositive(const QList<int>& list);
// Some element 0 or below.
bool DoubleListHasNonPositive(const QList<double>& list);
// Every element exceeds its predecessor by step; true for fewer than two elements.
bool IsIntListStep(const QList<int>& list, int step);
// out = the elements of a that occur in b, in a's order and with a's repeats.
// out may be a or b itself.
void IntersectIntLists(const QList<int>& a, const QList<int>& b, QList<int>& out);
void IntersectStringLists(const QStringList& a, const QStringList& b, QStringList& out);
// order 0 ascending, 1 descending; any other order leaves the list as it is.
void SortIntList(QList<int>& list, int order);
// Keep the first element and each later one that lies at least tolerance away
// from the last one kept (a difference that is not a number counts as far).
void RemoveNearDuplicates(QList<double>& list, double tolerance);

#endif
