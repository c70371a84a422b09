#ifndef VELORIX_RBUILDER_ATOMS_ONIOMDATA_H
#define VELORIX_RBUILDER_ATOMS_ONIOMDATA_H

#include <QString>
#include <cmath>

class CAtom;

// An atom's ONIOM layer and, for an atom that a link atom replaces in a
// lower-layer calculation, that link atom's element, MM types and charge,
// isotope, partner atom and model distance. Unset doubles are HUGE_VAL.
class CONIOMData
{
public:
    enum Layer { Low = 0, Medium = 1, High = 2 };

    CONIOMData() = default;

    bool operator==(const CONIOMData& other) const;
    bool operator!=(const CONIOMData& other) const { return !(*this == other); }
    bool IsDefault() const { return *this == CONIOMData(); }
    void Reset() { *this = CONIOMData(); }
    void ClearLinkMMData();
    // A new link element or partner invalidates the link atom's MM types and charge.
    void ResetLinkTypes() { ClearLinkMMData(); }

    // "Low", "Medium", "High" or "?"; with firstLetterOnly its first letter.
    QString LayerText(bool firstLetterOnly) const;
    const char* LinkSymbol() const;
    double LinkMass(bool raw, bool isotopic) const;
    QString LinkMassText(int mode, bool isotopic) const;
    // The ONIOM part of an atom line of the engine input, for force field 0
    // UFF, 1 Dreiding, 2 AMBER or -1 none.
    QString Text(int forceField, bool withLink) const;
    // "High", "Medium" or "Low" for layer 2, 1 or 0; empty for another value.
    static QString LayerName(int layer);

    int m_Layer = High;
    int m_LinkElement = 0;              // 0 = no link atom
    CAtom* m_LinkPartner = nullptr;     // not owned
    int m_SecondLayer = High;
    double m_LinkDistance = HUGE_VAL;
    int m_LinkMMTypes[3] = { 0, 0, 0 }; // UFF, Dreiding, AMBER
    double m_LinkCharge = HUGE_VAL;
    double m_LinkMass = HUGE_VAL;       // coded as a CMassData value
    int m_LinkChargeSource = 0;
    int m_LinkMMTypeStates[3] = { 0, 0, 0 };
};

// The layer named by the first letter of a text: empty or H gives High, M
// Medium, L Low, in either case; false for anything else or null arguments.
bool ParseONIOMLayer(const char* text, int* layer);

#endif
