/*
 * Compares, clears and formats an atom's ONIOM record, and reads a layer from its first letter.
 * Text() builds on the smaller formatters, starting with the layer letter and adding link details
 * only where their fields are set. The link mass is stored in coded form, so both mass readers
 * decode it through a temporary CMassData.
 */
#include "rbuilder/atoms/oniomdata.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/atoms/massdata.h"
#include "rbuilder/perception/mmtypes.h"

#include <cctype>

// IsDefault() relies on this, so a field left out here would go unnoticed there. Unset doubles
// compare equal because HUGE_VAL equals itself, and partners match by address, not content.
bool CONIOMData::operator==(const CONIOMData& other) const
{
    for (int i = 0; i < 3; ++i) {
        if (m_LinkMMTypes[i] != other.m_LinkMMTypes[i] || m_LinkMMTypeStates[i] != other.m_LinkMMTypeStates[i])
            return false;
    }
    return m_Layer == other.m_Layer && m_LinkElement == other.m_LinkElement
           && m_LinkPartner == other.m_LinkPartner && m_SecondLayer == other.m_SecondLayer
           && m_LinkDistance == other.m_LinkDistance && m_LinkCharge == other.m_LinkCharge
           && m_LinkMass == other.m_LinkMass && m_LinkChargeSource == other.m_LinkChargeSource;
}

// Element, partner, distance and mass stay as they are.
void CONIOMData::ClearLinkMMData()
{
    for (int i = 0; i < 3; ++i) {
        m_LinkMMTypes[i] = 0;
        m_LinkMMTypeStates[i] = 0;
    }
    m_LinkCharge = HUGE_VAL;
    m_LinkChargeSource = 0;
}

QString CONIOMData::LayerText(bool firstLetterOnly) const
{
    QString text;
    switch (m_Layer) {
    case Low:
        text = QStringLiteral("Low");
        break;
    case Medium:
        text = QStringLiteral("Medium");
        break;
    case High:
        text = QStringLiteral("High");
        break;
    default:
        text = QStringLiteral("?");
        break;
    }
    return firstLetterOnly ? text.left(1) : text;
}

const char* CONIOMData::LinkSymbol() const
{
    return ElementRecord(m_LinkElement).symbol;
}

namespace {
CMassData LinkMassData(int element, double mass)
{
    CMassData data(element);
    data.SetMass(0, mass);
    return data;
}
} // namespace

double CONIOMData::LinkMass(bool raw, bool isotopic) const
{
    return LinkMassData(m_LinkElement, m_LinkMass).GetMass(0, raw, isotopic);
}

QString CONIOMData::LinkMassText(int mode, bool isotopic) const
{
    return LinkMassData(m_LinkElement, m_LinkMass).MassText(0, mode, isotopic);
}

// A low-layer atom with a hydrogen link to the atom tagged 12, and nothing else set, gives "L H
// 12".
QString CONIOMData::Text(int forceField, bool withLink) const
{
    QString text = LayerText(true);
    if (withLink && m_LinkElement != 0) {
        text += QLatin1Char(' ') + QLatin1String(LinkSymbol());
        // The range test keeps -1 (no force field) from indexing the array. The charge is nested
        // here, so it appears only after an MM type.
        if (forceField >= 0 && forceField <= 2 && m_LinkMMTypes[forceField] != 0) {
            text += QLatin1Char('-') + MMTypeName(m_LinkMMTypes[forceField], forceField);
            // A negative charge follows the separator: "C_3--0.1".
            if (m_LinkCharge != HUGE_VAL)
                text += QLatin1Char('-') + QString::number(m_LinkCharge, 'g', 6);
        }
        if (m_LinkMass != HUGE_VAL)
            text += QLatin1String("(Iso=") + LinkMassText(0, true) + QLatin1Char(')');
        if (m_LinkPartner) {
            text += QString::asprintf(" %d", m_LinkPartner->Tag());
            if (m_LinkDistance != HUGE_VAL)
                text += QString::asprintf(" %8.4f", m_LinkDistance);
        }
    }
    return text.trimmed();
}

bool ParseONIOMLayer(const char* text, int* layer)
{
    if (!text || !layer)
        return false;
    // The cast matters because toupper is undefined for negative char values. On failure *layer
    // keeps its old value.
    switch (std::toupper(static_cast<unsigned char>(text[0]))) {
    case '\0':
    case 'H':
        *layer = CONIOMData::High;
        return true;
    case 'M':
        *layer = CONIOMData::Medium;
        return true;
    case 'L':
        *layer = CONIOMData::Low;
        return true;
    default:
        return false;
    }
}
