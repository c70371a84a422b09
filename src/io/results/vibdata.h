#ifndef VELORIX_IO_RESULTS_VIBDATA_H
#define VELORIX_IO_RESULTS_VIBDATA_H

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// One normal mode of a vibration set; every value 0 when made.
class CVibMode
{
public:
    double frequency = 0.0; // cm-1, negative for an imaginary mode
    double irIntensity = 0.0;
    double rotationalStrength = 0.0;
    double ramanActivity = 0.0;
    // ICPu/SCPu(180), ICPd/SCPd(90) and DCPI(180), in this order.
    std::array<double, 3> raman{};
    std::array<double, 3> roa{};
    double depolarizationP = 0.0;
    double depolarizationU = 0.0;
    double dipoleStrength = 0.0;
    double forceConstant = 0.0;
    // The second engine's frequency error and transition dipole (x, y, z
    // and its length); its readers start them unset (HUGE_VAL).
    double frequencyError = 0.0;
    std::array<double, 3> transitionDipole{};
    double transitionDipoleTotal = 0.0;
    // x, y, z of every atom in turn.
    std::vector<double> displacements;
    int modeNumber = 0;
};

// One set of vibrational results of a structure: the normal modes of one
// isotopologue at one incident light frequency (or the static limit), the
// per-atom dipole-derivative tensors, the masses used and an optional mode
// and atom selection. Filled by one reader and owned by a result record.
class CVibData
{
public:
    // Data-kind bits of flags.
    enum Flag {
        IRIntensities = 0x1,
        VCDStrengths = 0x2,
        RamanActivities = 0x4,
        RamanIntensities = 0x8,
        ROAIntensities = 0x10,
        DepolarizationP = 0x20,
        DepolarizationU = 0x40,
        DipoleStrengths = 0x80,
        DipoleDerivatives = 0x100,
    };

    // A set made for atomCount atoms: 3N zeroed modes, each with a zeroed
    // displacement array. When the modes cannot be allocated the set holds
    // none (numModesAllocated 0) and says so on the debug output.
    CVibData(int atomCount, const QString& name, const QString& description, int sourceCode);

    // "modes=" and the mode list, " ; ", "atoms=" and the atom list, each
    // part as asked and present; empty without a selection.
    QString SelectionText(bool withModes, bool withAtoms, bool atomsPrefix) const;

    double incidentFrequency = -1.0; // -1: static limit
    std::vector<CVibMode> modes;
    // Element [i][j] of the tensor of atom a is dipoleDerivatives[3 i + j][a].
    std::array<std::vector<double>, 9> dipoleDerivatives;
    std::vector<int> atomicNumbers;
    std::vector<std::array<double, 3>> referenceCoordinates;
    double maxIRIntensity = 1.0;
    int numAtoms = 0;
    int numModesAllocated = 0;
    int numModes = 0;
    int numImaginary = -1;
    int flags = 0;
    QString name;
    QString description;
    std::vector<double> masses;
    bool isIsotopologue = false;
    bool isBase = true;
    bool hasSelection = false;
    std::vector<int> modeSelection;
    std::vector<int> atomSelection;
    double selectionThreshold = 0.5;
    std::int8_t sourceCode = 0;
};

#endif
