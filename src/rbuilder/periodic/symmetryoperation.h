#ifndef VELORIX_RBUILDER_PERIODIC_SYMMETRYOPERATION_H
#define VELORIX_RBUILDER_PERIODIC_SYMMETRYOPERATION_H

#include <cstdio>

#include <QString>

// One coordinate expression of a symmetry operation, fx*x + fy*y + fz*z + t,
// as written in the group database and in CIF files ("-x+1/2", "x-y").
// Three of them, one per output coordinate, make one operation of a line,
// plane or space group. A new one is all zero.
class CPosFactors
{
public:
    CPosFactors() = default;
    CPosFactors(double fx, double fy, double fz, double t) : m_values{fx, fy, fz, t} {}

    void Set(double fx, double fy, double fz, double t)
    {
        m_values[0] = fx;
        m_values[1] = fy;
        m_values[2] = fz;
        m_values[3] = t;
    }

    // Component i: 0 factor of x, 1 of y, 2 of z, 3 the constant; i in 0..3.
    double operator[](int i) const { return m_values[i]; }
    double& operator[](int i) { return m_values[i]; }

private:
    double m_values[4] = {0, 0, 0, 0};
};

// Parses one coordinate expression. True and out filled for a valid text;
// false for a null text or an invalid one, and out may then be partly filled.
bool StrToPosFactors(const char* text, CPosFactors* out);

// Writes the expression in the letters a, b, c ("-a+1/2", "a-b", "0");
// always true.
bool PosFactorsToStr(const CPosFactors* f, QString* out);

// out[i] = fx*point[0] + fy*point[1] + fz*point[2] (the first n factors) + t
// for the first n rows of op; with wrap the result is brought into the cell.
// Nothing when a pointer is null or n <= 0. out may be point itself.
void ApplyPosFactors(const double* point, const CPosFactors* op, double* out, int n, bool wrap);

// Snaps each of n values lying within tol of a special fraction (0, 1/8,
// 1/6, ..., 7/8, 1), or of one minus or plus 1, onto it exactly.
void SnapToSpecialFractions(double* values, int n, double tol);

// Brings the first n (at most 3) fractional coordinates into the cell:
// without keepOne into [0, 1 - tol], with keepOne into [0, 1 + tol].
void WrapFractionalCoordinates(double* f, int n, bool keepOne, double tol);

// True when a and b differ by less than tol or by a whole number within tol.
bool IsEqualModuloOne(double a, double b, double tol);

// True when the first n coordinates (1..3) are pairwise IsEqualModuloOne;
// false for n < 1 or a null point.
bool ArePointsEqualModuloOne(int n, const double* p, const double* q, double tol);

// The three factors differ by less than tol each and the constants are equal
// modulo one. The second form takes the four values of b separately.
bool PosFactorsEqual(const CPosFactors& a, const CPosFactors& b, double tol);
bool PosFactorsEqual(const CPosFactors& a, double bx, double by, double bz, double bt, double tol);

// The space-group database: one process-wide read handle on "spacegroups.data"
// in the program's data directory, open only while the database is loaded.
// Open fails when the file is already open or cannot be opened; rewind and
// close fail when it is not open.
bool OpenSpaceGroupFile();
bool RewindSpaceGroupFile();
bool CloseSpaceGroupFile();
// The open handle, or null.
std::FILE* SpaceGroupFile();

#endif
