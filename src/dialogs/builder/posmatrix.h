#ifndef VELORIX_DIALOGS_BUILDER_POSMATRIX_H
#define VELORIX_DIALOGS_BUILDER_POSMATRIX_H

// One point-group symmetry operation: a 3x3 matrix stored row by row that
// acts on column vectors (image = M p). A value type of the point-group
// records; a new matrix is all zeros.
class CPosMatrix
{
public:
    CPosMatrix() = default;

    void SetIdentity();
    // Nine values, row by row.
    void Set(double m00, double m01, double m02, double m10, double m11, double m12, double m20, double m21,
        double m22);
    double At(int row, int column) const { return m_Values[3 * row + column]; }
    double& At(int row, int column) { return m_Values[3 * row + column]; }
    const double* Values() const { return m_Values; }

    // The matrix a b.
    static CPosMatrix Product(const CPosMatrix& a, const CPosMatrix& b);
    // p becomes M p; nothing for a null point.
    void Apply(double* p) const;
    // out = M p; nothing when either is null. p and out may be the same.
    void Apply(const double* p, double* out) const;
    // Every element within tolerance of the other's.
    bool Equals(const CPosMatrix& other, double tolerance) const;

private:
    double m_Values[9] = { 0, 0, 0, 0, 0, 0, 0, 0, 0 };
};

#endif
