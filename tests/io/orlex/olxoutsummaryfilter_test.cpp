// The look the output-listing reader takes at a line before it hands it to
// the summary-line parser: every line the parser takes something from must
// pass it.
#include "io/orlex/orlexsummaryline.h"

#include "io/results/orlexresultdata.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A record the parser changed: the fields its branches write.
bool SummaryFilterChanged(const COrlexResultData& r)
{
    const COrlexResultData fresh;
    // The record is compared with a freshly built one, so a line counts as used only when it
    // leaves a listed field different from its starting value. A sample line that stored exactly
    // the starting value would look ignored. A new parser branch that writes another field needs
    // that field here too.
    return r.orlexMethod != fresh.orlexMethod || r.heatOfFormation != fresh.heatOfFormation
        || r.gradientNorm != fresh.gradientNorm || r.gradientIsRMS != fresh.gradientIsRMS
        || r.reactionCoordinate != fresh.reactionCoordinate || r.reactionGradient != fresh.reactionGradient
        || r.electronicEnergy != fresh.electronicEnergy || r.coreCoreRepulsion != fresh.coreCoreRepulsion
        || r.solventSurfaceArea != fresh.solventSurfaceArea
        || r.solventPolarizationEnergy != fresh.solventPolarizationEnergy
        || r.solventCDSFreeEnergy != fresh.solventCDSFreeEnergy || r.dielectricConstant != fresh.dielectricConstant
        || r.ionizationPotential != fresh.ionizationPotential || r.molecularWeight != fresh.molecularWeight
        || r.dipoleMagnitude != fresh.dipoleMagnitude || r.pointGroup != fresh.pointGroup
        || r.computationTime != fresh.computationTime || r.scfCount != fresh.scfCount
        || r.unstableModes != fresh.unstableModes || r.numAlphaElectrons != fresh.numAlphaElectrons
        || r.numBetaElectrons != fresh.numBetaElectrons;
}

} // namespace

// Two checks per line work together: the first shows that the parser really takes something from
// the sample, without which the second, that the filter lets it pass, would prove nothing.
TEST(OlxOutSummaryFilterTest, EveryLineTheParserUsesPasses)
{
    const char* const used[] = {
        " SUMMARY OF PM3 CALCULATION",         " FINAL HEAT OF FORMATION=  -12.5",
        " FINAL HEAT OF FORMATION =   -12.5",  " RMS GRADIENT NORM   =   0.25",
        " GRADIENT NORM   =   0.25",           " VALUE FOR REACTION COORDINATE =  1.5",
        " REACTION GRADIENT =  0.5",           " ELECTRONIC ENERGY = -300.0 EV",
        " CORE-CORE REPULSION =  200.0 EV",    " COSMO TOTAL SURFACE AREA =  50.0",
        " COSMO POLARIZATION ENERGY =  -1.0",  " SM5.2 POLARIZATION ENERGY = -1.0 KCAL",
        " G-CDS ENERGY =  -0.5",               " DIELECTRIC CONSTANT = 78.4",
        " IONISATION POTENTIAL = 10.5",        " IONIZATION POTENTIAL = 10.5",
        " MOLECULAR WEIGHT =  18.0",           " DIPOLE           =   1.85 DEBYE",
        " MOLECULAR POINT GROUP   =  C2V",     " COMPUTATION TIME =  1.25 SECONDS",
        " SCF CALCULATIONS  =   12",           " THE STRUCTURE HAS 1 UNSTABLE MODE(S) (ACCURATE)",
        " NO. OF FILLED LEVELS    =  4",       " AND NO. OF OPEN LEVELS =  1",
        " NO. OF ALPHA ELECTRONS  =  5",       " NO. OF BETA  ELECTRONS  =  4",
        " NO. OF BETA ELECTRONS  =  4",
    };
    for (const char* text : used) {
        // The parser edits its line in place, so it gets a writable copy; the buffer must stay
        // longer than the longest sample. The filter is asked about the untouched text, leading
        // blank included.
        char line[512];
        std::strcpy(line, text);
        // A new record for each line keeps the samples independent. With a shared one, the plain
        // gradient norm would be ignored after the RMS norm and its line would seem unused.
        COrlexResultData record;
        ParseOrlexSummaryLine(line, &record);
        EXPECT_TRUE(SummaryFilterChanged(record)) << text;
        EXPECT_TRUE(OrlexSummaryLineMayApply(text)) << text;
    }
    // A filter that passed everything would satisfy the loop above, so table rows and an empty
    // line must be turned away.
    for (const char* text : { "   S   H  1     0.1000    0.1000", " ROOT NO.    1    2", "" })
        EXPECT_FALSE(OrlexSummaryLineMayApply(text)) << text;
    EXPECT_FALSE(OrlexSummaryLineMayApply(nullptr));
}
