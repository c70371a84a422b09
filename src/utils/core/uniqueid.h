#ifndef VELORIX_UTILS_CORE_UNIQUEID_H
#define VELORIX_UTILS_CORE_UNIQUEID_H

// An identity that survives copying: an integer drawn once from a process-wide
// counter. Atom groups derive from it; atom lists, molecules and the windows
// that keep their own per-atom marks hold one as their client key. Identities
// are valid for one run only (the counter is never saved).
class BRUtil_UniqueID
{
public:
    // With take, the next identity (the first of a run is 1); without, -1.
    explicit BRUtil_UniqueID(bool take);

    int Value() const { return m_ID; }

    bool operator==(const BRUtil_UniqueID& other) const { return m_ID == other.m_ID; }
    bool operator!=(const BRUtil_UniqueID& other) const { return m_ID != other.m_ID; }
    bool operator<(const BRUtil_UniqueID& other) const { return m_ID < other.m_ID; }
    bool operator>(const BRUtil_UniqueID& other) const { return m_ID > other.m_ID; }

private:
    int m_ID;
};

#endif
