// The basis set of a layer in the settings store, as deltas from 3-21G.

#include "dialogs/setup/basisdata.h"

#include "main/app/appregistry.h"

// Writes the eight basis values to the application's settings store and reads them back.
// SaveRegData hands the store each value together with its counterpart from Defaults, and its
// result is true only if all eight writes succeeded. Both methods use the same keys, so a key
// renamed in one must be renamed in the other.
bool CBasisData::SaveRegData() const
{
    CAppRegistry* store = GlobalAppRegistry();
    const CBasisData& defaults = Defaults();
    // Every value is written even after a failed one; each failure is named.
    bool written = true;
    // Captures written by reference, so one failure keeps the final result false whatever follows.
    const auto number = [&](const char* key, int value, int defaultValue) {
        if (!store->WriteInt(QLatin1String(key), value, defaultValue)) {
            qWarning("CBasisData::SaveRegData - \"%s\" could not be stored", key);
            written = false;
        }
    };
    number("Basis Set - Augment", m_augment, defaults.m_augment);
    number("Basis Set - Base", m_baseSet, defaults.m_baseSet);
    number("Basis Set - Star", m_star, defaults.m_star);
    number("Basis Set - Diffuse", m_diffuse, defaults.m_diffuse);
    number("Basis Set - Heavy Polarization", m_heavyPolarization, defaults.m_heavyPolarization);
    number("Basis Set - Light Polarization", m_lightPolarization, defaults.m_lightPolarization);
    // The custom text needs its own call because the lambda above takes integers only.
    if (!store->WriteString(QStringLiteral("Basis Set - Custom"), m_customBasis, defaults.m_customBasis)) {
        qWarning("CBasisData::SaveRegData - \"Basis Set - Custom\" could not be stored");
        written = false;
    }
    number("Auxilliary Basis Set", m_fittingSet, defaults.m_fittingSet);
    return written;
}

void CBasisData::LoadRegData()
{
    CAppRegistry* store = GlobalAppRegistry();
    // A position outside the lists is dealt with later: CBasisWidget::SetData shows the empty item
    // for it or, for the base, no item.
    store->ReadInt(QStringLiteral("Basis Set - Augment"), &m_augment, nullptr);
    store->ReadInt(QStringLiteral("Basis Set - Base"), &m_baseSet, nullptr);
    store->ReadInt(QStringLiteral("Basis Set - Star"), &m_star, nullptr);
    store->ReadInt(QStringLiteral("Basis Set - Diffuse"), &m_diffuse, nullptr);
    store->ReadInt(QStringLiteral("Basis Set - Heavy Polarization"), &m_heavyPolarization, nullptr);
    store->ReadInt(QStringLiteral("Basis Set - Light Polarization"), &m_lightPolarization, nullptr);
    store->ReadString(QStringLiteral("Basis Set - Custom"), m_customBasis, Defaults().m_customBasis);
    store->ReadInt(QStringLiteral("Auxilliary Basis Set"), &m_fittingSet, nullptr);
}
