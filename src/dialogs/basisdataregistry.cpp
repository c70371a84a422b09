// The basis set of a layer in the settings store, as deltas from 3-21G.

#include "dialogs/basisdata.h"

#include "main/appregistry.h"

void CBasisData::SaveRegData() const
{
    CAppRegistry* store = GlobalAppRegistry();
    const CBasisData& defaults = Defaults();
    store->WriteInt(QStringLiteral("Basis Set - Augment"), m_augment, defaults.m_augment);
    store->WriteInt(QStringLiteral("Basis Set - Base"), m_baseSet, defaults.m_baseSet);
    store->WriteInt(QStringLiteral("Basis Set - Star"), m_star, defaults.m_star);
    store->WriteInt(QStringLiteral("Basis Set - Diffuse"), m_diffuse, defaults.m_diffuse);
    store->WriteInt(QStringLiteral("Basis Set - Heavy Polarization"), m_heavyPolarization,
                    defaults.m_heavyPolarization);
    store->WriteInt(QStringLiteral("Basis Set - Light Polarization"), m_lightPolarization,
                    defaults.m_lightPolarization);
    store->WriteString(QStringLiteral("Basis Set - Custom"), m_customBasis, defaults.m_customBasis);
    store->WriteInt(QStringLiteral("Auxilliary Basis Set"), m_fittingSet, defaults.m_fittingSet);
}

void CBasisData::LoadRegData()
{
    CAppRegistry* store = GlobalAppRegistry();
    store->ReadInt(QStringLiteral("Basis Set - Augment"), &m_augment, nullptr);
    store->ReadInt(QStringLiteral("Basis Set - Base"), &m_baseSet, nullptr);
    store->ReadInt(QStringLiteral("Basis Set - Star"), &m_star, nullptr);
    store->ReadInt(QStringLiteral("Basis Set - Diffuse"), &m_diffuse, nullptr);
    store->ReadInt(QStringLiteral("Basis Set - Heavy Polarization"), &m_heavyPolarization, nullptr);
    store->ReadInt(QStringLiteral("Basis Set - Light Polarization"), &m_lightPolarization, nullptr);
    store->ReadString(QStringLiteral("Basis Set - Custom"), m_customBasis, Defaults().m_customBasis);
    store->ReadInt(QStringLiteral("Auxilliary Basis Set"), &m_fittingSet, nullptr);
}
