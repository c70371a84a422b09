/*
 * Holds the display settings for drawing: materials for surface pairs, bond sticks, vectors and
 * elements, plus element symbols, radii and a list of sizes. The constructor fills them through
 * LoadDefaults, which draws on the tables below and on the element records; after that the setters
 * and CopyFrom replace them. The Default... colour methods write into the material they are given
 * and leave the stored settings alone, so a built-in colour can be fetched without resetting
 * anything. An index outside the range is either ignored or mapped to a fallback entry, depending
 * on the method.
 */
#include "graphics/surfaces/graphicdefs.h"

#include "rbuilder/atoms/element.h"

namespace {

// One row of the built-in table: the shading scheme shared by both surfaces of a pair, and a red,
// green, blue triple for each. Alpha is not kept here; DefaultSurfaceColor sets it to 1.
struct SurfaceDefault
{
    int scheme;
    float positive[3];
    float negative[3];
};

// The built-in surface pairs by type; scheme 2 types get a grey ambient.
const SurfaceDefault SurfaceDefaults[CGraphicDefs::SurfaceTypeCount] = {
    { 0, { 0.4f, 0.0f, 0.0f }, { 0.0f, 0.4f, 0.0f } }, // molecular orbital
    { 2, { 0.6f, 0.0f, 0.4f }, { 0.6f, 0.4f, 0.0f } }, // total density
    { 2, { 0.6f, 0.2f, 0.0f }, { 0.6f, 0.0f, 0.8f } }, // alpha density
    { 2, { 0.4f, 0.6f, 0.0f }, { 1.0f, 0.6f, 0.2f } }, // beta density
    { 2, { 0.0f, 0.2f, 0.6f }, { 0.0f, 0.6f, 0.2f } }, // spin density
    { 0, { 0.8f, 0.8f, 0.0f }, { 1.0f, 0.3f, 0.0f } }, // ESP
    { 0, { 0.0f, 0.8f, 0.0f }, { 0.0f, 0.6f, 0.8f } }, // current density
    { 0, { 0.0f, 0.0f, 0.8f }, { 0.8f, 0.0f, 0.0f } }, // shielding density
    { 0, { 0.5f, 0.5f, 0.8f }, { 0.0f, 0.8f, 0.8f } }, // default
};

// Indexed like sizes, so the order matters. If SizeCount grows without a new value here, the code
// still compiles and the added size defaults to 0.
const double DefaultSizes[CGraphicDefs::SizeCount] = { 0.04, 0.07, 0.12, 0.15, 0.1, 0.02, 0.05, 0.2, 0.04, 0.1 };

// Maps a negative index, or one from DefaultSurface upward, to the default pair, so the result can
// index the surface arrays without a further check: -1 gives DefaultSurface, 0 stays 0.
int PairIndex(int colorIndex)
{
    return colorIndex >= 0 && colorIndex < CGraphicDefs::DefaultSurface ? colorIndex : CGraphicDefs::DefaultSurface;
}

} // namespace

CGraphicDefs::CGraphicDefs(QObject* parent, const QString& name)
    : QObject(parent)
{
    setObjectName(name);
    for (double& size : sizes)
        size = 1.0;
    LoadDefaults();
}

// Overwrites every group of settings that CopyFrom copies, so earlier user changes to them are
// lost. The result is true on every return.
bool CGraphicDefs::LoadDefaults()
{
    for (int type = 0; type < SurfaceTypeCount; ++type) {
        DefaultSurfaceColor(type, true, positiveSurfaces[type]);
        DefaultSurfaceColor(type, false, negativeSurfaces[type]);
    }
    DefaultBondColors(bondSticks);
    DefaultVectorColors(vibVector, dipVector);
    for (int i = 0; i < SizeCount; ++i)
        sizes[i] = DefaultSizes[i];
    // Starts at 0 although the element getters and setters accept materials from 1 up: the symbol
    // of entry 0 is what ElementSymbol returns for an unknown number.
    for (int z = 0; z < ElementCount; ++z) {
        const CElementData& record = ElementRecord(z);
        ElementEntry& entry = elements[z];
        entry.symbol = QString::fromLatin1(record.symbol).left(3);
        entry.radius = record.displayRadius;
        entry.material.scheme = CGLMaterial::OneColorShaded;
        SetMaterialColor(entry.material, float(record.red), float(record.green), float(record.blue), 1.0f);
    }
    return true;
}

// Copies group by group, so a new setting must be added here as well. The QObject part, such as
// name and parent, stays as it is; null or the object itself changes nothing.
void CGraphicDefs::CopyFrom(const CGraphicDefs* other)
{
    if (!other || other == this)
        return;
    for (int z = 0; z < ElementCount; ++z)
        elements[z] = other->elements[z];
    for (int i = 0; i < BondStickCount; ++i)
        bondSticks[i] = other->bondSticks[i];
    vibVector = other->vibVector;
    dipVector = other->dipVector;
    for (int i = 0; i < SizeCount; ++i)
        sizes[i] = other->sizes[i];
    for (int type = 0; type < SurfaceTypeCount; ++type) {
        positiveSurfaces[type] = other->positiveSurfaces[type];
        negativeSurfaces[type] = other->negativeSurfaces[type];
    }
}

// Unlike GetSurfaceColors, accepts any index: one outside the specific types yields the default
// pair.
CGraphicDefs::SurfacePair CGraphicDefs::SurfaceMaterials(int colorIndex)
{
    const int pair = PairIndex(colorIndex);
    return SurfacePair{ positiveSurfaces[pair], negativeSurfaces[pair] };
}

void CGraphicDefs::GetSurfaceColors(int type, CGLMaterial& positive, CGLMaterial& negative) const
{
    // An unknown type leaves both output materials as the caller passed them, so they should hold
    // usable values beforehand.
    if (type < 0 || type >= SurfaceTypeCount)
        return;
    positive = positiveSurfaces[type];
    negative = negativeSurfaces[type];
}

void CGraphicDefs::SetSurfaceColors(int type, const CGLMaterial& positive, const CGLMaterial& negative)
{
    if (type < 0 || type >= SurfaceTypeCount)
        return;
    positiveSurfaces[type] = positive;
    negativeSurfaces[type] = negative;
}

void CGraphicDefs::DefaultSurfaceColor(int type, bool positive, CGLMaterial& material)
{
    // For type 1 and positive true this picks scheme 2 and the colour 0.6, 0.0, 0.4; an unknown
    // type gets the default row.
    const SurfaceDefault& d = SurfaceDefaults[PairIndex(type)];
    const float* colour = positive ? d.positive : d.negative;
    material.scheme = d.scheme;
    SetMaterialColor(material, colour[0], colour[1], colour[2], 1.0f);
    if (d.scheme == CGLMaterial::ThreeColorShaded)
        material.SetAmbient(0.3f, 0.3f, 0.3f, 1.0f);
}

// The parameter is a reference to an array of exactly BondStickCount materials, so the compiler
// rejects an array of another length.
void CGraphicDefs::GetBondColors(CGLMaterial (&sticks)[BondStickCount]) const
{
    for (int i = 0; i < BondStickCount; ++i)
        sticks[i] = bondSticks[i];
}

void CGraphicDefs::SetBondColors(const CGLMaterial (&sticks)[BondStickCount])
{
    for (int i = 0; i < BondStickCount; ++i)
        bondSticks[i] = sticks[i];
}

void CGraphicDefs::DefaultBondColors(CGLMaterial (&sticks)[BondStickCount])
{
    for (int i = 0; i < BondStickCount; ++i) {
        sticks[i].scheme = CGLMaterial::OneColorShaded;
        // Sticks alternate between dark and light grey: 0, 2, 4 get 0.4 and 1, 3, 5 get 0.8.
        const float grey = i % 2 == 0 ? 0.4f : 0.8f;
        SetMaterialColor(sticks[i], grey, grey, grey, 1.0f);
    }
}

void CGraphicDefs::DefaultVectorColors(CGLMaterial& vibration, CGLMaterial& dipole)
{
    vibration.scheme = CGLMaterial::OneColorShaded;
    SetMaterialColor(vibration, 0.0f, 0.5f, 0.75f, 1.0f);
    dipole.scheme = CGLMaterial::OneColorShaded;
    SetMaterialColor(dipole, 0.75f, 0.5f, 0.0f, 1.0f);
}

void CGraphicDefs::DefaultElementColor(int atomicNumber, CGLMaterial& material)
{
    material.scheme = CGLMaterial::OneColorShaded;
    // Bounded by the size of the element table, which is read here, and not by ElementCount, which
    // bounds the stored entries. Any other number, 0 included, gives opaque black.
    if (atomicNumber >= 1 && atomicNumber < ElementTableSize) {
        const CElementData& record = ElementRecord(atomicNumber);
        SetMaterialColor(material, float(record.red), float(record.green), float(record.blue), 1.0f);
    } else {
        SetMaterialColor(material, 0.0f, 0.0f, 0.0f, 1.0f);
    }
}

void CGraphicDefs::GetElementMaterial(int atomicNumber, CGLMaterial& material) const
{
    // Outside 1 to ElementCount - 1 the caller's material stays unchanged.
    if (atomicNumber >= 1 && atomicNumber < ElementCount)
        material = elements[atomicNumber].material;
}

void CGraphicDefs::SetElementMaterial(int atomicNumber, const CGLMaterial& material)
{
    // Number 0 is refused, so the material of the fallback entry cannot be changed through this
    // setter.
    if (atomicNumber >= 1 && atomicNumber < ElementCount)
        elements[atomicNumber].material = material;
}

QString CGraphicDefs::ElementSymbol(int atomicNumber) const
{
    if (atomicNumber >= 1 && atomicNumber < ElementCount)
        return elements[atomicNumber].symbol;
    // Zero, negative and too large numbers all end here.
    return elements[0].symbol;
}
