#ifndef VELORIX_DIALOGS_SETUP_DUVARDIALOGRULES_H
#define VELORIX_DIALOGS_SETUP_DUVARDIALOGRULES_H

#include <initializer_list>

class CDuvarDialogData;
class CMolecule;

// What the setup dialog's page rules read of the description for the layer
// the Method page works on, gathered once per rule so that every rule asks
// the same questions in the same words.
struct CDuvarRuleFacts
{
    int layer = 0;        // current layer: 0 whole system, 1 High, 2 Medium, 3 Low
    int jobType = 0;      // job type position
    int model = 0;        // the layer's ground-state model position
    int excited = 0;      // the layer's excited-state method position
    int solvent = 0;      // solvation model position
    bool restrictedOpen = false;
    bool oniom = false;
    bool cell = false;    // the molecule has a periodic cell
    bool pbc = false;     // a cell, and periodic boundaries are asked for
    bool vibrationalRaman = false; // VCD or ROA on a frequency job
    bool oniomPCMAorB = false;     // the ONIOM PCM treatment shows A or B
    // Over the models of layers 1 to 3 (true, true, ..., false, false on
    // layer 0): all take the simple methods, the correlated ones, ...
    bool allA1 = true;
    bool allA2 = true;
    bool allA3 = true;
    bool allA4 = true;
    bool someCompound = false;
    bool someMechanics = false;

    bool Optimizes() const { return jobType == 1 || jobType == 3; }
    bool Frequencies() const { return jobType == 2 || jobType == 3; }
    bool OptOrFrequencies() const { return jobType >= 1 && jobType <= 3; }
    bool StabilityOrNMR() const { return jobType == 6 || jobType == 7; }
};

// The facts for the layer; usePBCChecked and oniomPCMIndex are the controls'
// states (equal to the description's right after loading).
CDuvarRuleFacts DuvarRuleFacts(const CDuvarDialogData& data, int layer, const CMolecule* molecule,
                               bool usePBCChecked, int oniomPCMIndex);

// Whether value is one of the listed ones.
inline bool OneOf(int value, std::initializer_list<int> values)
{
    for (int v : values)
        if (v == value)
            return true;
    return false;
}

#endif
