#ifndef VELORIX_RBUILDER_ATOMS_SYMMETRYORIGIN_H
#define VELORIX_RBUILDER_ATOMS_SYMMETRYORIGIN_H

class CAtom;

// The atoms of which an atom is a symmetry image: a first source for crystal
// (space-group) symmetry and a second for point-group symmetry, each with
// the image's number and the operation that made it. Pointers are not owned.
class CSymmetryOrigin
{
public:
    CSymmetryOrigin() = default;

    bool IsEmpty() const
    {
        return !m_FirstImage && !m_FirstOperation && !m_SecondImage && !m_SecondOperation && !m_FirstSource
               && !m_SecondSource;
    }
    void ClearFirstSource()
    {
        m_FirstSource = nullptr;
        m_FirstImage = 0;
        m_FirstOperation = 0;
    }
    void ClearSecondSource()
    {
        m_SecondSource = nullptr;
        m_SecondImage = 0;
        m_SecondOperation = 0;
    }
    bool operator==(const CSymmetryOrigin& other) const
    {
        return m_FirstImage == other.m_FirstImage && m_FirstOperation == other.m_FirstOperation
               && m_SecondImage == other.m_SecondImage && m_SecondOperation == other.m_SecondOperation
               && m_FirstSource == other.m_FirstSource && m_SecondSource == other.m_SecondSource;
    }
    bool operator!=(const CSymmetryOrigin& other) const { return !(*this == other); }

    int m_FirstImage = 0;      // counted from 1 among the copies of the first source
    int m_FirstOperation = 0;  // space-group operation that made this copy
    int m_SecondImage = 0;
    int m_SecondOperation = 0; // point-group operation
    CAtom* m_FirstSource = nullptr;
    CAtom* m_SecondSource = nullptr;
};

#endif
