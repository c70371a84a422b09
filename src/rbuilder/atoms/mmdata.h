#ifndef VELORIX_RBUILDER_ATOMS_MMDATA_H
#define VELORIX_RBUILDER_ATOMS_MMDATA_H

#include <cmath>

// An atom's partial charges, one per kind; HUGE_VAL where the atom has none
// of that kind. The engine readers fill the population and fitted charges,
// typing and the MM charge tools the MM charge.
class CMMData
{
public:
    enum ChargeKind { Mulliken = 0, APT = 1, ESP = 2, NPA = 3, AIM = 4, MM = 5, Coulson = 6 };
    static constexpr int KindCount = 7;

    CMMData()
    {
        for (double& charge : m_Charges)
            charge = HUGE_VAL;
    }

    bool IsEmpty() const
    {
        for (double charge : m_Charges) {
            if (charge != HUGE_VAL)
                return false;
        }
        return true;
    }
    bool operator==(const CMMData& other) const
    {
        for (int i = 0; i < KindCount; ++i) {
            if (m_Charges[i] != other.m_Charges[i])
                return false;
        }
        return true;
    }
    bool operator!=(const CMMData& other) const { return !(*this == other); }

    double Charge(int kind) const { return kind >= 0 && kind < KindCount ? m_Charges[kind] : HUGE_VAL; }
    void SetCharge(int kind, double charge)
    {
        if (kind >= 0 && kind < KindCount)
            m_Charges[kind] = charge;
    }

private:
    double m_Charges[KindCount];
};

#endif
