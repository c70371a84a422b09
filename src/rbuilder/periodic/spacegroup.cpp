/*
 * Holds the shared point-group name lists and the parts of a group record that clear it, expand
 * its special positions and look things up in it. The first record created builds the name lists,
 * which loading then uses to turn site symmetries into indices. The special-position lookups
 * depend on m_specialPositionWyckoff, which Clear empties and ExpandSpecialPositions fills; they
 * go from entry to Wyckoff position, and from there to multiplicity, site-symmetry index and name.
 */
#include "rbuilder/periodic/spacegroup.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// "mm2 (C2v)" is shown in the cell editor; its short form is what the data
// file and the records use.
const char* const LongPointGroupNames[] = {
    "1 (C1)", "-1 (Ci)", "2 (C2)", "m (Cs)", "2/m (C2h)", "222 (D2)", "mm2 (C2v)", "mmm (D2h)",
    "4 (C4)", "-4 (S4)", "4/m (C4h)", "422 (D4)", "4mm (C4v)", "-4m2 (D2d)", "-42m (D2d)", "4/mmm (D4h)",
    "3 (C3)", "-3 (S6)", "321 (D3)", "312 (D3)", "32 (D3)", "3m1 (C3v)", "31m (C3v)", "3m (C3v)",
    "-3m1 (D3d)", "-31m (D3d)", "-3m (D3d)", "6 (C6)", "-6 (C3h)", "6/m (C6h)", "622 (D6)", "6mm (C6v)",
    "-6m2 (D3h)", "-62m (D3h)", "6/mmm (D6h)", "23 (T)", "m-3 (Th)", "432 (O)", "-43m (Td)", "m-3m (Oh)",
};

std::unique_ptr<QStringList> g_pointGroupNames;
std::unique_ptr<QStringList> g_pointGroupSymbols;

constexpr double ExpansionTolerance = 1e-6;

// Into [0, 1): a negative c becomes c - trunc(c) + 1, then c >= 1 loses its
// whole part.
double ConstantIntoCell(double c)
{
    // -0.25 becomes 0.75 here. A whole negative such as -1 comes out as exactly 1, so the test for
    // c >= 1 has to come second to bring it to 0.
    if (c < 0)
        c = c - std::trunc(c) + 1;
    if (c >= 1)
        c -= std::trunc(c);
    return c;
}

// Both bounds are needed because a text list can be shorter than the operation count:
// LoadBuiltInGroup fills operations but none of these texts.
QString TextAt(const QStringList& list, int i, int count)
{
    return i >= 0 && i < count && i < list.size() ? list.at(i) : QString();
}

} // namespace

const QStringList* PointGroupNames()
{
    return g_pointGroupNames.get();
}

const QStringList* PointGroupSymbols()
{
    return g_pointGroupSymbols.get();
}

// Rebuilding frees the old lists, so pointers obtained earlier from PointGroupNames or
// PointGroupSymbols dangle afterwards. One loop fills both, which keeps an index valid for either.
void BuildPointGroupNames()
{
    FreePointGroupNames();
    g_pointGroupNames = std::make_unique<QStringList>();
    g_pointGroupSymbols = std::make_unique<QStringList>();
    for (const char* name : LongPointGroupNames) {
        const QString text = QString::fromLatin1(name);
        g_pointGroupNames->append(text);
        g_pointGroupSymbols->append(text.section(QLatin1Char(' '), 0, 0));
    }
}

void FreePointGroupNames()
{
    g_pointGroupNames.reset();
    g_pointGroupSymbols.reset();
}

CSpaceGroup::CSpaceGroup()
{
    // LoadBuiltInGroup searches these lists, so they have to exist before a record is loaded.
    // Later records find them built and leave them in place.
    if (!g_pointGroupNames || !g_pointGroupSymbols)
        BuildPointGroupNames();
    Clear();
}

void CSpaceGroup::Clear()
{
    for (int k = 0; k < 3; ++k) {
        m_asymVertices[k].clear();
        m_asymUnitLimits[k].clear();
        m_operations[k].clear();
        m_specialPositions[k].clear();
    }
    m_asymUnitExtra.clear();
    m_cellChoice = 0;
    m_centric = false;
    m_chiral = false;
    m_dimension = 0;
    m_enantiomorphic = false;
    m_extendedSymbol.clear();
    m_originShifts.clear();
    m_axisDirections.clear();
    m_rotationTypes.clear();
    m_screwGlides.clear();
    m_hallSymbol.clear();
    m_number = 0;
    m_crystalSystem = 0;
    m_latticeType = 0;
    m_label.clear();
    m_asymVertexCount = 0;
    m_id = 0;
    m_operationCount = 0;
    m_latticeTranslationCount = 0;
    m_representativeCount = 0;
    m_specialPositionCount = 0;
    m_totalOperationCount = 0;
    m_loaded = false;
    m_origin.clear();
    m_schoenflies.clear();
    m_relationToStandard.clear();
    m_symbol.clear();
    m_multiplicities.clear();
    m_specialPositionWyckoff.clear();
    m_expanded = false;
    m_siteSymmetries.clear();
    m_trigonalAxes = 0;
    m_uniqueAxis = 0;
}

// Each operator has three rows of three coordinate factors and a constant. The images replace the
// operators in m_specialPositions, while m_multiplicities and m_siteSymmetries stay indexed by
// Wyckoff position; m_specialPositionWyckoff links the two.
void CSpaceGroup::ExpandSpecialPositions()
{
    // A second pass would take the images for Wyckoff operators and renumber them, breaking the
    // link to the multiplicities.
    if (m_expanded)
        return;
    if (m_specialPositionCount < 1) {
        m_specialPositionWyckoff.clear();
        m_expanded = true;
        return;
    }
    // The built-in line and plane groups already list every image with its own multiplicity, so
    // entry i maps to i.
    if (m_dimension != 3) {
        m_specialPositionWyckoff.clear();
        for (int i = 0; i < m_specialPositionCount; ++i)
            m_specialPositionWyckoff.push_back(i);
        m_expanded = true;
        return;
    }

    // The operators are moved out first because the images are written into the same vectors.
    std::vector<CPosFactors> wyckoff[3];
    for (int k = 0; k < 3; ++k) {
        wyckoff[k].swap(m_specialPositions[k]);
        m_specialPositions[k].clear();
    }
    const int positionCount = std::min<int>(m_specialPositionCount, int(wyckoff[0].size()));
    m_specialPositionCount = 0;
    m_specialPositionWyckoff.clear();
    const int operationCount = std::min<int>(m_operationCount, int(m_operations[0].size()));

    for (int w = 0; w < positionCount; ++w) {
        for (int g = 0; g < operationCount; ++g) {
            CPosFactors composed[3];
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 4; ++c) {
                    // Only the 3 by 3 part multiplies the operator; the operation's translation is
                    // added to the constant afterwards. With -x,y+1/2,-z and 0,y,1/4, the y
                    // constant becomes 1/2 and the z constant -1/4, then 3/4, giving 0,y+1/2,3/4.
                    double sum = 0;
                    for (int m = 0; m < 3; ++m)
                        sum += m_operations[r][g][m] * wyckoff[m][w][c];
                    composed[r][c] = sum;
                }
                composed[r][3] = ConstantIntoCell(composed[r][3] + m_operations[r][g][3]);
            }
            bool duplicate = false;
            // The search covers images of earlier Wyckoff positions too, so a shared image stays
            // with the first position that produced it.
            for (int e = 0; e < m_specialPositionCount && !duplicate; ++e) {
                duplicate = PosFactorsEqual(composed[0], m_specialPositions[0][e], ExpansionTolerance)
                         && PosFactorsEqual(composed[1], m_specialPositions[1][e], ExpansionTolerance)
                         && PosFactorsEqual(composed[2], m_specialPositions[2][e], ExpansionTolerance);
            }
            if (duplicate)
                continue;
            for (int r = 0; r < 3; ++r)
                m_specialPositions[r].push_back(composed[r]);
            ++m_specialPositionCount;
            m_specialPositionWyckoff.push_back(w);
        }
    }
    m_expanded = true;
}

int CSpaceGroup::SpecialPositionWyckoff(int i) const
{
    if (i < 0 || i >= m_specialPositionCount || i >= int(m_specialPositionWyckoff.size()))
        return -1;
    return m_specialPositionWyckoff[i];
}

int CSpaceGroup::SpecialPositionMultiplicity(int i) const
{
    const int w = SpecialPositionWyckoff(i);
    return w >= 0 && w < int(m_multiplicities.size()) ? m_multiplicities[w] : -1;
}

int CSpaceGroup::SpecialPositionSiteSymmetry(int i) const
{
    const int w = SpecialPositionWyckoff(i);
    return w >= 0 && w < int(m_siteSymmetries.size()) ? m_siteSymmetries[w] : -1;
}

QString CSpaceGroup::SpecialPositionSiteSymmetryName(int i) const
{
    const int index = SpecialPositionSiteSymmetry(i);
    if (!g_pointGroupNames || index < 0 || index >= g_pointGroupNames->size())
        return QString();
    return g_pointGroupNames->at(index);
}

QString CSpaceGroup::OriginShiftText(int i) const
{
    return TextAt(m_originShifts, i, m_operationCount);
}

QString CSpaceGroup::AxisDirectionText(int i) const
{
    return TextAt(m_axisDirections, i, m_operationCount);
}

QString CSpaceGroup::RotationTypeText(int i) const
{
    return TextAt(m_rotationTypes, i, m_operationCount);
}

QString CSpaceGroup::ScrewGlideText(int i) const
{
    return TextAt(m_screwGlides, i, m_operationCount);
}
