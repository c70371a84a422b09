// The graphic defaults in the settings group "Graphic Defs": 17 values per
// material, each kept only while it differs from the built-in value.

#include "graphics/surfaces/graphicdefs.h"

#include "main/app/appregistry.h"

#include <vector>

namespace {

const QString GraphicDefsGroup = QStringLiteral("Graphic Defs");

// One stored material: its key name, the object's material and the built-in
// one that gives every value's default.
struct StoredMaterial
{
    QString key;
    CGLMaterial* material;
    const CGLMaterial* builtIn;
};

std::vector<StoredMaterial> StoredMaterials(CGraphicDefs& own, const CGraphicDefs& builtIn)
{
    std::vector<StoredMaterial> list;
    for (int z = 0; z < CGraphicDefs::ElementCount; ++z)
        list.push_back({ builtIn.elements[z].symbol, &own.elements[z].material, &builtIn.elements[z].material });
    for (int type = 0; type < CGraphicDefs::SurfaceTypeCount; ++type)
        list.push_back({ QStringLiteral("SurfaceColor%1").arg(type), &own.positiveSurfaces[type],
                         &builtIn.positiveSurfaces[type] });
    for (int type = 0; type < CGraphicDefs::SurfaceTypeCount; ++type)
        list.push_back({ QStringLiteral("SurfaceColor%1").arg(type + CGraphicDefs::SurfaceTypeCount),
                         &own.negativeSurfaces[type], &builtIn.negativeSurfaces[type] });
    for (int i = 0; i < CGraphicDefs::BondStickCount; ++i)
        list.push_back({ QStringLiteral("BondStickColor%1").arg(i), &own.bondSticks[i], &builtIn.bondSticks[i] });
    list.push_back({ QStringLiteral("VibVectorColor"), &own.vibVector, &builtIn.vibVector });
    list.push_back({ QStringLiteral("DipVectorColor"), &own.dipVector, &builtIn.dipVector });
    return list;
}

const char* const ComponentNames[4] = { "red", "green", "blue", "alpha" };

// The 16 colour components of a material in the stored order, with their
// value names.
template <typename Visit>
void ForEachComponent(CGLMaterial& material, const CGLMaterial& builtIn, const QString& key, Visit visit)
{
    float* own[4] = { material.specular, material.diffuse, material.ambient, material.emission };
    const float* defaults[4] = { builtIn.specular, builtIn.diffuse, builtIn.ambient, builtIn.emission };
    const char* terms[4] = { "specular", "diffuse", "ambient", "emission" };
    for (int t = 0; t < 4; ++t)
        for (int c = 0; c < 4; ++c)
            visit(QStringLiteral("%1 - %2 - %3").arg(key, QLatin1String(terms[t]), QLatin1String(ComponentNames[c])),
                  own[t][c], defaults[t][c]);
}

QString SchemeName(const QString& key)
{
    return key + QStringLiteral(" - scheme");
}

} // namespace

bool CGraphicDefs::LoadRegData()
{
    CAppRegistry* store = GlobalAppRegistry();
    if (!store->OpenGroup(GraphicDefsGroup, false))
        return false;
    const CGraphicDefs builtIn;
    for (const StoredMaterial& m : StoredMaterials(*this, builtIn)) {
        ForEachComponent(*m.material, *m.builtIn, m.key, [store](const QString& name, float& value, float defaultValue) {
            store->ReadFloat(name, &value, &defaultValue);
        });
        // A scheme without a stored value is the built-in one, as for the
        // colours, so that reloading undoes an edited scheme too.
        store->ReadInt(SchemeName(m.key), &m.material->scheme, &m.builtIn->scheme);
    }
    store->CloseAllKeys();
    return true;
}

bool CGraphicDefs::SaveRegData()
{
    CAppRegistry* store = GlobalAppRegistry();
    if (!store->OpenGroup(GraphicDefsGroup, true))
        return false;
    const CGraphicDefs builtIn;
    for (const StoredMaterial& m : StoredMaterials(*this, builtIn)) {
        ForEachComponent(*m.material, *m.builtIn, m.key, [store](const QString& name, float& value, float defaultValue) {
            store->WriteFloat(name, value, defaultValue);
        });
        store->WriteInt(SchemeName(m.key), m.material->scheme, m.builtIn->scheme);
    }
    store->CloseAllKeys();
    return true;
}
