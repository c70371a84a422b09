#ifndef VELORIX_GRAPHICS_SURFACES_GRAPHICDEFS_H
#define VELORIX_GRAPHICS_SURFACES_GRAPHICDEFS_H

#include "graphics/gl/glmaterial.h"

#include <QObject>
#include <QString>

// The program-wide materials and drawing sizes of the OpenGL views: the
// two-lobe colours of every surface kind, the bond sticks of the molecule
// styles, the vibration and dipole-derivative arrows, and a material, radius
// and symbol per element. The preferences own the one instance the views
// read ("pref_graphicdefs_data") and keep it in the settings group "Graphic
// Defs"; the colour dialogs edit it.
class CGraphicDefs : public QObject
{
    Q_OBJECT

public:
    // The index of the surface pairs; a cube's colour index selects a pair
    // through SurfaceMaterials.
    enum SurfaceType {
        MolecularOrbitalSurface = 0,
        TotalDensitySurface,
        AlphaDensitySurface,
        BetaDensitySurface,
        SpinDensitySurface,
        ESPSurface,
        CurrentDensitySurface,
        ShieldingDensitySurface,
        DefaultSurface,
        SurfaceTypeCount
    };
    static constexpr int ElementCount = 116; // atomic numbers 0 to 115
    static constexpr int BondStickCount = 4; // molecule styles 0 to 3
    static constexpr int SizeCount = 10;

    struct ElementEntry
    {
        double radius = 0.1;
        CGLMaterial material;
        QString symbol = QStringLiteral("??");
    };

    // The two materials of a surface pair, for the drawing code to apply.
    struct SurfacePair
    {
        CGLMaterial& positive;
        CGLMaterial& negative;
    };

    explicit CGraphicDefs(QObject* parent = nullptr, const QString& name = QString());

    // The built-in values; always true.
    bool LoadDefaults();
    // The group "Graphic Defs": false (nothing changed) when the store or
    // the group cannot be opened; every value missing from the group reads
    // as its built-in value, the scheme included.
    bool LoadRegData();
    // Writes every material against its built-in value (equal values are
    // deleted); false when the group can be neither opened nor created.
    bool SaveRegData();
    // Copies every element entry, material and size; nothing for null or
    // itself.
    void CopyFrom(const CGraphicDefs* other);

    // The pair of a surface colour index: 0 to 7 their own type, any other
    // index the Default pair.
    SurfacePair SurfaceMaterials(int colorIndex);
    // Copy a pair out or in; a type outside 0..8 does nothing.
    void GetSurfaceColors(int type, CGLMaterial& positive, CGLMaterial& negative) const;
    void SetSurfaceColors(int type, const CGLMaterial& positive, const CGLMaterial& negative);
    // The built-in material of one lobe; any type outside 0..7 gives the
    // Default pair's.
    static void DefaultSurfaceColor(int type, bool positive, CGLMaterial& material);

    void GetBondColors(CGLMaterial (&sticks)[BondStickCount]) const;
    void SetBondColors(const CGLMaterial (&sticks)[BondStickCount]);
    static void DefaultBondColors(CGLMaterial (&sticks)[BondStickCount]);

    void GetVibVectorColor(CGLMaterial& material) const { material = vibVector; }
    void SetVibVectorColor(const CGLMaterial& material) { vibVector = material; }
    void GetDipVectorColor(CGLMaterial& material) const { material = dipVector; }
    void SetDipVectorColor(const CGLMaterial& material) { dipVector = material; }
    static void DefaultVectorColors(CGLMaterial& vibration, CGLMaterial& dipole);

    // Scheme 0 and the element table's colour for 1 to 116, black otherwise.
    static void DefaultElementColor(int atomicNumber, CGLMaterial& material);
    // Copy the material of element 1 to 115 out or in; other numbers do
    // nothing.
    void GetElementMaterial(int atomicNumber, CGLMaterial& material) const;
    void SetElementMaterial(int atomicNumber, const CGLMaterial& material);
    // The symbol kept for element 1 to 115, entry 0's for any other number.
    QString ElementSymbol(int atomicNumber) const;

    // Read by the views every frame.
    ElementEntry elements[ElementCount];
    CGLMaterial bondSticks[BondStickCount];
    CGLMaterial vibVector;
    CGLMaterial dipVector;
    // Drawing sizes 1 to 10 at index 0 to 9: stick radii of styles 1, 0 and
    // 2, the multiple-bond spacing, then head length, shaft and head radius
    // of the vibration and of the dipole-derivative arrows. Never stored.
    double sizes[SizeCount];
    CGLMaterial positiveSurfaces[SurfaceTypeCount];
    CGLMaterial negativeSurfaces[SurfaceTypeCount];
};

#endif
