#ifndef VELORIX_DIALOGS_SURFACES_ASKFORFUNC_H
#define VELORIX_DIALOGS_SURFACES_ASKFORFUNC_H

#include <QStringList>
#include <QWidget>

#include <vector>

class QCheckBox;
class QLabel;
class QStackedWidget;
class RInputField;
class TComboBox;

// The panel in which the user says what a new cube, a surface mapping or a
// contour is made of: orbitals, a density, the potential, a field or
// shielding density, or arithmetic on cubes the molecule already has. It
// knows only the counts and flags its owning dialog hands it, offers only
// what those support, checks what is typed, and gives the choice back
// through its accessors. A child of that dialog.
//
// Construction lives in askforfuncbuild.cpp, the orbital text in
// askforfuncorbitals.cpp.
class CAskForFunc : public QWidget
{
    Q_OBJECT

public:
    // The type combo's entries; 0 to 11 equal the cube kind codes of cube files.
    enum Kind {
        MolecularOrbital = 0,
        TotalDensity = 1,
        AlphaDensity = 2,
        BetaDensity = 3,
        SpinDensity = 4,
        ElectrostaticPotential = 5,
        CurrentDensity = 6,
        ShieldingDensity = 7,
        SubtractCubes = 8,
        AddCubes = 9,
        ScaleCube = 10,
        SquareCube = 11,
    };
    // The orbital type combo's entries.
    enum OrbitalType { Homo = 0, Lumo = 1, HomoLumo = 2, Occupied = 3, Virtual = 4, AllOrbitals = 5, Other = 6 };

    CAskForFunc(bool cubeArithmetic, int engineKind, int alphaOccupied, int betaOccupied, int orbitalCount,
                int orbitalFlags, int densityBits, int spinDensityBits, int secondEngineSpin, bool multipleOrbitals,
                bool propertyDensities, int atomCount, QWidget* parent = nullptr, const char* name = nullptr,
                Qt::WindowFlags flags = {});

    // Builds the controls when they do not exist yet, then shows the panel.
    void show();

    void SetResultInfo(int engineKind, int alphaOccupied, int betaOccupied, int orbitalCount, int orbitalFlags,
                       int densityBits, int spinDensityBits, int secondEngineSpin, bool multipleOrbitals,
                       bool propertyDensities, int atomCount);
    void SetCubeList(const QStringList& names);
    void SetKind(int kind);

    int Kind() const;
    // 1 while the chooser offers the engine's own functions (its field,
    // shielding and density options).
    int EngineKind() const { return m_EngineKind; }
    // One orbital, beta orbitals numbered after the alpha ones; 0 for a field
    // that holds no single number.
    int OrbitalNumber();
    // The typed orbitals as sorted runs ("1-3,5"), their numbers to list.
    QString OrbitalList(std::vector<int>* list = nullptr);
    int DensityType() const;
    bool UseFullDensity() const;
    int FieldDirection() const;
    int TensorComponent() const;
    int ShieldingAtom() const;
    bool GetCubeArithmetic(int* cube1, int* cube2, double* scale) const;

    // Checks the orbital field: an invalid text becomes "1" with the type
    // "Other", with a warning box when warn is set. True when it passed.
    bool CheckOrbitalText(bool warn);
    void MatchOrbitalType();
    void UpdateCubeKinds();

    TComboBox* TypeCombo() const { return m_TypeCombo; }
    TComboBox* OrbitalTypeCombo() const { return m_OrbitalTypeCombo; }
    TComboBox* SpinCombo() const { return m_SpinCombo; }
    RInputField* OrbitalField() const { return m_OrbitalField; }
    QLabel* CountsLabel() const { return m_CountsLabel; }
    TComboBox* DensityCombo() const { return m_DensityCombo; }
    QCheckBox* FullDensityCheck() const { return m_FullDensityCheck; }
    RInputField* ShieldingAtomField() const { return m_AtomField; }
    TComboBox* Cube1Combo() const { return m_Cube1Combo; }
    TComboBox* Cube2Combo() const { return m_Cube2Combo; }
    RInputField* ScaleField() const { return m_ScaleField; }
    QStackedWidget* Pages() const { return m_Pages; }

public slots:
    void KindFuncSlot();
    void TypeDMSlot() {}
    void UseFullDMSlot() {}
    void OrbitalTypeSlot();
    void OrbitalSlot();
    void SpinTypeSlot();
    void ShieldingAtomSlot();

signals:
    void KindChanged();

private:
    void BuildControls();
    QWidget* BuildOrbitalPage();
    QWidget* BuildDensityPage();
    QWidget* BuildFieldPage();
    QWidget* BuildShieldingPage();
    QWidget* BuildCubePage();
    // The selectable kinds, orbital types and density matrices, the spin
    // combo and the counts label, from the settings.
    void ApplyResultInfo();
    bool KindSelectable(int kind) const;
    bool IsBeta() const;
    // Sets the orbital field as if the user had accepted the text.
    void SetOrbitalText(const QString& text);

    int m_EngineKind = 0;
    int m_AlphaOccupied = 0;
    int m_BetaOccupied = 0;
    int m_OrbitalCount = 0;
    int m_OrbitalFlags = 0;
    int m_DensityBits = 0;
    int m_SpinDensityBits = 0;
    int m_SecondEngineSpin = 0;
    bool m_Built = false;
    int m_Spacing = 5;
    bool m_MultipleOrbitals = false;
    bool m_PropertyDensities = false;
    int m_AtomCount = 0;
    bool m_CubeArithmetic = false;
    QStringList m_CubeNames;

    TComboBox* m_TypeCombo = nullptr;
    QStackedWidget* m_Pages = nullptr;
    TComboBox* m_OrbitalTypeCombo = nullptr;
    RInputField* m_OrbitalField = nullptr;
    TComboBox* m_SpinCombo = nullptr;
    QLabel* m_CountsLabel = nullptr;
    QLabel* m_DensityLabel = nullptr;
    TComboBox* m_DensityCombo = nullptr;
    QCheckBox* m_FullDensityCheck = nullptr;
    TComboBox* m_FieldCombo = nullptr;
    TComboBox* m_TensorCombo = nullptr;
    RInputField* m_AtomField = nullptr;
    TComboBox* m_Cube1Combo = nullptr;
    QLabel* m_ScaleLabel = nullptr;
    RInputField* m_ScaleField = nullptr;
    QLabel* m_Cube2Label = nullptr;
    TComboBox* m_Cube2Combo = nullptr;
};

// The name of a chooser kind as the surface and contour labels show it:
// "Molecular Orbital <orbital>", "Total Density" .. "Shielding Density" for
// kinds 0 to 7, empty for any other kind.
QString CubeFunctionName(int kind, int orbitalNumber);

#endif
