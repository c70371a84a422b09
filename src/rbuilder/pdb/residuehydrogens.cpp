#include "rbuilder/pdb/residuehydrogens.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/residuetemplate.h"

#include <QString>
#include <algorithm>

namespace {

constexpr int Hydrogen = 1;
constexpr int Carbon = 6;
constexpr int Nitrogen = 7;
constexpr int Oxygen = 8;
constexpr int Phosphorus = 15;
constexpr int SulphurElement = 16;

// A side chain that reaches this many atoms is longer than any template.
constexpr int SideChainLimit = 20;
constexpr int BaseLimit = CNucleotideBaseTemplate::MaxBaseAtoms;
// Atoms at these places of the base walk are never collected again: they
// close the rings.
constexpr int FirstClosingPosition = 3;
constexpr int LastClosingPosition = 11;

bool IsHeavy(const CAtom* atom)
{
    return atom->AtomicNumber() != Hydrogen && !atom->IsDummy();
}

bool IsOpenValence(int element)
{
    return element >= 112 && element <= 115;
}

bool HoldsAtom(const std::vector<CAtom*>& atoms, const CAtom* atom)
{
    return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

std::vector<CAtom*> HeavyPartners(const CAtom* atom, const CAtom* except = nullptr)
{
    std::vector<CAtom*> partners;
    const CBondList& bonds = atom->GetBondList();
    for (int i = 0; i < bonds.CountBonds(false); ++i) {
        CAtom* partner = bonds.GetBond(i)->m_SecondAtom;
        if (partner && partner != except && IsHeavy(partner) && !HoldsAtom(partners, partner))
            partners.push_back(partner);
    }
    return partners;
}

int CountPartnersOfElement(const CAtom* atom, int element)
{
    int count = 0;
    const CBondList& bonds = atom->GetBondList();
    for (int i = 0; i < bonds.CountBonds(false); ++i)
        count += bonds.GetBond(i)->m_SecondAtom->AtomicNumber() == element ? 1 : 0;
    return count;
}

bool AreBonded(const CAtom* a, const CAtom* b)
{
    return a->GetBondList().HasPartner(b);
}

// Bubble exchanges on a strict difference only: atoms that compare equal keep
// their bond order.
template <typename Before> void ExchangeSort(std::vector<CAtom*>& atoms, Before before)
{
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (size_t j = 0; j + 1 < atoms.size(); ++j) {
            if (before(atoms[j + 1], atoms[j])) {
                std::swap(atoms[j], atoms[j + 1]);
                exchanged = true;
            }
        }
    }
}

int HeavyElementSum(const CAtom* atom)
{
    int sum = 0;
    for (const CAtom* partner : HeavyPartners(atom))
        sum += partner->AtomicNumber();
    return sum;
}

int NonDummyElementSum(const CAtom* atom)
{
    int sum = 0;
    const CBondList& bonds = atom->GetBondList();
    for (int i = 0; i < bonds.CountBonds(false); ++i) {
        const CAtom* partner = bonds.GetBond(i)->m_SecondAtom;
        if (!partner->IsDummy())
            sum += partner->AtomicNumber();
    }
    return sum;
}

// Breadth-first from the side-chain start, away from the backbone; false
// when the chain reaches the limit.
bool CollectSideChain(CAtom* start, const CAtom* alpha, const CAtom* nitrogen, std::vector<CAtom*>& chain)
{
    chain.assign(1, start);
    for (size_t i = 0; i < chain.size(); ++i) {
        const CAtom* atom = chain[i];
        std::vector<CAtom*> found;
        for (CAtom* partner : HeavyPartners(atom)) {
            if (partner == alpha || partner == nitrogen || HoldsAtom(chain, partner))
                continue;
            // A disulfide bridge leads into another residue.
            if (atom->AtomicNumber() == SulphurElement && partner->AtomicNumber() == SulphurElement)
                continue;
            found.push_back(partner);
        }
        ExchangeSort(found, [](const CAtom* a, const CAtom* b) {
            if (a->AtomicNumber() != b->AtomicNumber())
                return a->AtomicNumber() < b->AtomicNumber();
            return HeavyElementSum(a) < HeavyElementSum(b);
        });
        if (int(chain.size() + found.size()) >= SideChainLimit)
            return false;
        chain.insert(chain.end(), found.begin(), found.end());
    }
    return true;
}

bool MatchesSideChain(const CAminoAcidTemplate& record, const std::vector<CAtom*>& chain, bool neighbourCounts)
{
    if (record.heavyAtomCount != int(chain.size()))
        return false;
    for (size_t i = 0; i < chain.size(); ++i) {
        if (record.element[i] != chain[i]->AtomicNumber())
            return false;
        if (neighbourCounts && record.heavyNeighbours[i] != int(HeavyPartners(chain[i]).size()))
            return false;
    }
    return true;
}

// Protonation forms with one pattern: the residue name chooses.
int ChooseProtonationForm(int record, const QString& residueName)
{
    struct Form
    {
        int record;
        const char* name;
    };
    static const Form histidine[] = { { 13, "hip" }, { 14, "hid" }, { 15, "hie" } };
    static const Form aspartate[] = { { 6, "asp" }, { 24, "ash" } };
    static const Form glutamate[] = { { 11, "glu" }, { 26, "glh" } };
    static const Form lysine[] = { { 19, "lys" }, { 27, "lyn" } };
    auto choose = [&](const Form* forms, int count, int fallback) {
        for (int i = 0; i < count; ++i) {
            if (residueName == QLatin1String(forms[i].name))
                return forms[i].record;
        }
        return fallback;
    };
    switch (record) {
    case 13:
    case 14:
    case 15:
        return choose(histidine, 3, 15);
    case 6:
    case 24:
        return choose(aspartate, 2, 6);
    case 11:
    case 26:
        return choose(glutamate, 2, 11);
    case 19:
    case 27:
        return choose(lysine, 2, 19);
    default:
        return record;
    }
}

} // namespace

bool CResidueHydrogenTemplates::FindAminoAcid(CAtom* carbon, CAminoAcidHydrogenSite& site)
{
    site = CAminoAcidHydrogenSite();
    if (!carbon || carbon->AtomicNumber() != Carbon)
        return false;

    CAtom* nitrogen = nullptr;
    CAtom* carbonyl = nullptr;
    CAtom* sideChainStart = nullptr;
    bool needsTerminalOxygen = false;
    const CBondList& bonds = carbon->GetBondList();
    for (int i = 0; i < bonds.CountBonds(false); ++i) {
        const CBond* bond = bonds.GetBond(i);
        CAtom* partner = bond->m_SecondAtom;
        if (partner->IsDummy() || partner->AtomicNumber() == Hydrogen)
            continue;
        if (partner->AtomicNumber() == Nitrogen) {
            nitrogen = partner;
            continue;
        }
        if (partner->AtomicNumber() != Carbon)
            return false;

        int oxygens = 0, nitrogens = 0, total = 0;
        int oxygenBondType = CBond::NoBond;
        const CBondList& partnerBonds = partner->GetBondList();
        for (int j = 0; j < partnerBonds.CountBonds(false); ++j) {
            const CBond* next = partnerBonds.GetBond(j);
            if (next->m_SecondAtom->IsDummy())
                continue;
            ++total;
            if (next->m_SecondAtom->AtomicNumber() == Oxygen) {
                ++oxygens;
                oxygenBondType = next->m_Type;
            } else if (next->m_SecondAtom->AtomicNumber() == Nitrogen) {
                ++nitrogens;
            }
        }
        if ((oxygens == 1 || oxygens == 2) && oxygens + nitrogens == 2 && total == 3) {
            carbonyl = partner;
            needsTerminalOxygen = false;
        } else if (oxygens == 1 && nitrogens == 0 && total == 2 && bond->m_Type == CBond::Single
                   && oxygenBondType == CBond::Double) {
            carbonyl = partner;
            needsTerminalOxygen = true;
        } else {
            sideChainStart = partner;
        }
    }
    if (!nitrogen || !carbonyl || (!sideChainStart && HeavyPartners(carbon).size() != 2))
        return false;

    site.alphaCarbon = carbon;
    site.nitrogen = nitrogen;
    site.carbonylCarbon = carbonyl;
    site.needsTerminalOxygen = needsTerminalOxygen;
    bool nTerminal = HeavyPartners(nitrogen).size() == 1;
    const bool cTerminal = CountPartnersOfElement(carbonyl, Oxygen) == 2 || needsTerminalOxygen;

    if (!sideChainStart) {
        site.templateIndex = 0;
    } else if (CollectSideChain(sideChainStart, carbon, nitrogen, site.sideChain)) {
        // Proline's ring closes on the backbone nitrogen.
        if (MatchesSideChain(AminoAcidTemplateTable[1], site.sideChain, false)
            && AreBonded(site.sideChain[2], nitrogen)) {
            site.templateIndex = 1;
            nTerminal = HeavyPartners(nitrogen).size() == 2;
        } else {
            for (int record = 2; record < AminoAcidTemplateCount; ++record) {
                if (AminoAcidTemplateTable[record].heavyAtomCount > 0
                    && MatchesSideChain(AminoAcidTemplateTable[record], site.sideChain, true)) {
                    const QString name = carbon->GetPDBData().m_ResidueName.trimmed().toLower();
                    site.templateIndex = ChooseProtonationForm(record, name);
                    break;
                }
            }
        }
    }
    site.variant = (nTerminal ? 1 : 0) + (cTerminal ? 2 : 0);
    return true;
}

bool CResidueHydrogenTemplates::WalkBase(CAtom* baseNitrogen, CAtom* c1, std::vector<CAtom*>& base)
{
    base.assign(1, baseNitrogen);
    std::vector<CAtom*> cameFrom(1, c1);
    for (size_t i = 0; i < base.size(); ++i) {
        const CAtom* atom = base[i];
        std::vector<CAtom*> found;
        const CBondList& bonds = atom->GetBondList();
        for (int j = 0; j < bonds.CountBonds(false); ++j) {
            CAtom* partner = bonds.GetBond(j)->m_SecondAtom;
            if (partner == cameFrom[i] || !IsHeavy(partner) || HoldsAtom(found, partner))
                continue;
            const auto at = std::find(base.begin(), base.end(), partner);
            const auto closing = at - base.begin();
            if (at != base.end() && closing >= FirstClosingPosition && closing <= LastClosingPosition)
                continue;
            found.push_back(partner);
        }
        ExchangeSort(found, [](const CAtom* a, const CAtom* b) {
            if (a->AtomicNumber() != b->AtomicNumber())
                return a->AtomicNumber() < b->AtomicNumber();
            return NonDummyElementSum(a) > NonDummyElementSum(b);
        });
        if (int(base.size() + found.size()) > BaseLimit)
            return false;
        for (CAtom* next : found) {
            base.push_back(next);
            cameFrom.push_back(base[i]);
        }
    }
    return true;
}

bool CResidueHydrogenTemplates::FindNucleotide(CAtom* c1, CNucleotideHydrogenSite& site)
{
    site = CNucleotideHydrogenSite();
    if (!c1 || c1->AtomicNumber() != Carbon || !c1->HasFlag(CAtom::FiveRingFlag))
        return false;
    auto inFiveRing = [](const CAtom* atom) { return atom->HasFlag(CAtom::FiveRingFlag); };
    site.c1 = c1;

    // C1': the base nitrogen, O4' and C2'.
    CAtom* baseNitrogen = nullptr;
    const std::vector<CAtom*> around1 = HeavyPartners(c1);
    if (around1.size() != 3)
        return false;
    for (CAtom* atom : around1) {
        const int element = atom->AtomicNumber();
        CAtom** role = nullptr;
        if (element == Nitrogen && (atom->HasFlag(CAtom::FiveRingFlag) || atom->HasFlag(CAtom::SixRingFlag)))
            role = &baseNitrogen;
        else if (element == Oxygen && inFiveRing(atom))
            role = &site.o4;
        else if (element == Carbon && inFiveRing(atom))
            role = &site.c2;
        if (!role || *role)
            return false;
        *role = atom;
    }

    // C2': C3' and an O2' hydroxyl (ribose) or nothing else (deoxyribose).
    std::vector<CAtom*> around2 = HeavyPartners(site.c2, c1);
    for (CAtom* atom : around2) {
        if (atom->AtomicNumber() == Carbon && inFiveRing(atom)) {
            if (site.c3)
                return false;
            site.c3 = atom;
        } else if (atom->AtomicNumber() == Oxygen && !site.o2 && HeavyPartners(atom, site.c2).empty()) {
            site.o2 = atom;
        } else {
            return false;
        }
    }
    if (!site.c3)
        return false;

    // C3': C4' and O3', a free hydroxyl or bonded on to a phosphorus or an
    // open valence.
    for (CAtom* atom : HeavyPartners(site.c3, site.c2)) {
        CAtom** role = nullptr;
        if (atom->AtomicNumber() == Carbon && inFiveRing(atom))
            role = &site.c4;
        else if (atom->AtomicNumber() == Oxygen)
            role = &site.o3;
        if (!role || *role)
            return false;
        *role = atom;
    }
    if (!site.c4 || !site.o3)
        return false;
    const std::vector<CAtom*> beyond3 = HeavyPartners(site.o3, site.c3);
    if (beyond3.size() > 1
        || (beyond3.size() == 1 && beyond3[0]->AtomicNumber() != Phosphorus
            && !IsOpenValence(beyond3[0]->AtomicNumber())))
        return false;
    site.free3Prime = beyond3.empty();

    // C4': C5' and the ring oxygen O4'.
    bool ringOxygen = false;
    for (CAtom* atom : HeavyPartners(site.c4, site.c3)) {
        if (atom == site.o4 && !ringOxygen) {
            ringOxygen = true;
        } else if (atom->AtomicNumber() == Carbon && !site.c5) {
            site.c5 = atom;
        } else {
            return false;
        }
    }
    if (!ringOxygen || !site.c5)
        return false;

    // C5': O5', a free hydroxyl or the ester oxygen of a phosphate.
    const std::vector<CAtom*> around5 = HeavyPartners(site.c5, site.c4);
    if (around5.size() != 1 || around5[0]->AtomicNumber() != Oxygen)
        return false;
    site.o5 = around5[0];
    const std::vector<CAtom*> beyond5 = HeavyPartners(site.o5, site.c5);
    if (beyond5.size() > 1 || (beyond5.size() == 1 && beyond5[0]->AtomicNumber() != Phosphorus))
        return false;
    site.free5Prime = beyond5.empty();
    if (!site.free5Prime) {
        CAtom* phosphorus = beyond5[0];
        int neighbours = 0, terminal = 0, bridging = 0;
        const CBondList& bonds = phosphorus->GetBondList();
        std::vector<CAtom*> seen;
        for (int i = 0; i < bonds.CountBonds(false); ++i) {
            CAtom* partner = bonds.GetBond(i)->m_SecondAtom;
            if (partner == site.o5 || partner->IsDummy() || IsOpenValence(partner->AtomicNumber())
                || HoldsAtom(seen, partner))
                continue;
            seen.push_back(partner);
            ++neighbours;
            if (partner->AtomicNumber() != Oxygen)
                continue;
            const int carbons = CountPartnersOfElement(partner, Carbon);
            if (carbons == 1) {
                ++bridging;
            } else if (carbons == 0) {
                if (terminal < 2)
                    site.terminalOxygens[terminal] = partner;
                ++terminal;
            }
        }
        if (!((neighbours == 2 && terminal == 2) || (neighbours == 3 && terminal == 2 && bridging == 1)))
            return false;
        site.phosphorus = phosphorus;
    }

    const int kind = (site.free3Prime ? 1 : 0) + (site.free5Prime ? 2 : 0);
    site.sugarTemplate = kind + (site.o2 ? 0 : 4);

    if (WalkBase(baseNitrogen, c1, site.base)) {
        for (int record = 0; record < NucleotideBaseTemplateCount && site.baseTemplate < 0; ++record) {
            const CNucleotideBaseTemplate& base = NucleotideBaseTemplateTable[record];
            if (base.heavyAtomCount != int(site.base.size()))
                continue;
            bool same = true;
            for (size_t i = 0; i < site.base.size() && same; ++i)
                same = base.element[i] == site.base[i]->AtomicNumber();
            if (same)
                site.baseTemplate = record;
        }
    }
    return true;
}
