// The engine job description's own lines of an input file besides the
// route: the charge and multiplicity line and the selection lines.

#include "dialogs/setup/duvardialogdata.h"

#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/text/textlist.h"

namespace {

// Layer i's model system in the molecule's counts: 1 High, 2 Medium,
// 0 and 3 the real system.
int ModelValue(int layer, int real, int medium, int high)
{
    return layer == 1 ? high : layer == 2 ? medium : real;
}

} // namespace

QString CDuvarDialogData::ChargeMultLine() const
{
    int low = 20;
    int medium = 20;
    int high = 20;
    LayerAtomCounts(low, medium, high);
    int real = 20;
    int mediumCharge = 20;
    int highCharge = 20;
    LayerNuclearCharges(real, mediumCharge, highCharge);

    std::vector<int> layers;
    if (m_useONIOM) {
        if (low > 0)
            layers.push_back(3);
        if (medium > 0)
            layers.push_back(2);
        if (high > 0)
            layers.push_back(1);
    } else if (m_jobType == 4 && m_haveIRCMax) {
        layers.push_back(1);
    } else {
        layers.push_back(0);
    }
    QString text;
    int written = 0;
    for (int layer : layers) {
        const CLayerModel& L = m_layer[layer];
        // In 64 bits: a charge read from a file may be any int.
        const long long electrons = ModelValue(layer, real, mediumCharge, highCharge) - (long long)L.m_charge;
        const int multiplicity = electrons % 2 == 0 ? 2 * L.m_oddMultIndex + 1 : 2 * L.m_evenMultIndex + 2;
        const QString pair = QStringLiteral("%1 %2").arg(L.m_charge).arg(multiplicity);
        ++written;
        for (int k = 0; k < written; ++k) {
            if (!text.isEmpty())
                text += QLatin1Char(' ');
            text += pair;
        }
    }
    const CAtomList* atoms = Molecule() ? Molecule()->GetAtomList() : nullptr;
    if (atoms && (m_useCounterpoise || m_guessFragment || m_writeFragmentData)
        && atoms->GetGroups().CountUsedFragments(atoms) > 1)
        text += QLatin1Char(' ') + atoms->GetGroups().FragmentChargeMultText(atoms);
    return text;
}

namespace {

// The tags of the atoms in the group of value 1 of a class, as a list with
// ranges; empty when there is none.
QString GroupOneTags(const CMolecule* molecule, const char* className)
{
    if (!molecule)
        return QString();
    const CAtomList* atoms = molecule->GetAtomList();
    const CAtomGroupList& groups = atoms->GetGroups();
    const int index = groups.FindGroupByValue(QLatin1String(className), 1);
    if (index < 0)
        return QString();
    QList<int> tags;
    groups.at(std::size_t(index)).GetAtomTags(atoms, tags);
    return IntListToString(tags, CommaSeparator, true);
}

} // namespace

QString CDuvarDialogData::SpinSpinAtomsText() const
{
    return GroupOneTags(Molecule(), "NMR Spin-Spin");
}

QString CDuvarDialogData::NormalModeSelectionText(bool withModes, bool withAtoms, bool atomsPrefix) const
{
    QString text;
    if (withModes && !m_selectedNormalModes.empty())
        text = QStringLiteral("modes=") + IntVectorToString(m_selectedNormalModes, CommaSeparator, true);
    if (withAtoms && Molecule() && Molecule()->GetAtomList()->Count() > 0) {
        const QString tags = GroupOneTags(Molecule(), "Select Normal Modes");
        if (!tags.isEmpty()) {
            if (!text.isEmpty())
                text += QLatin1Char('\n');
            if (atomsPrefix)
                text += QStringLiteral("atoms=");
            text += tags;
        }
    }
    return text;
}

QString CDuvarDialogData::AnharmonicModesText() const
{
    if (m_selectedAnharmonicModes.empty())
        return QString();
    return QStringLiteral("modes=") + IntVectorToString(m_selectedAnharmonicModes, CommaSeparator, true);
}
