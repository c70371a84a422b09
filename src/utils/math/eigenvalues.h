#ifndef VELORIX_UTILS_MATH_EIGENVALUES_H
#define VELORIX_UTILS_MATH_EIGENVALUES_H

// Eigenvalues and eigenvectors of real symmetric matrices (inertia tensors,
// shielding tensors, cell metrics), by cyclic Jacobi rotations. Matrices are
// n row pointers; the routines keep no state and may run on any thread.

// Reads the lower triangle and the diagonal of the symmetric matrix (the upper
// triangle is never read), replaces the matrix by the eigenvectors (vector k
// is column k) and fills eigenvalues. sortMode 1 sorts the pairs ascending,
// 2 descending, anything else keeps the order the rotations leave. Returns
// the number of rotations made, or -1 when 50 sweeps did not bring the
// off-diagonal sum below tolerance (eigenvalues are then not written and the
// matrix holds the rotations made so far).
int JacobiDiagonalize(int n, double** rows, double* eigenvalues, double tolerance, int sortMode);

// Sorts eigenvalues together with their eigenvector columns: mode 1
// ascending, 2 descending, anything else changes nothing. Among equal values
// the last one is taken first.
void SortEigenPairs(int n, int mode, double* eigenvalues, double** vectorRows);

#endif
