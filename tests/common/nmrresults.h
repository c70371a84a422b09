#ifndef VELORIX_TESTS_COMMON_NMRRESULTS_H
#define VELORIX_TESTS_COMMON_NMRRESULTS_H

#include "../rbuilder/resultsupport.h"

#include "io/results/nmrdata.h"

#include <QString>

#include <memory>
#include <vector>

namespace testnmr {

// One shielding set: its heading and the isotropic shielding of each atom,
// in atom order.
struct ShieldingSet
{
    QString name;
    std::vector<double> shieldings;
};

// An engine record of the atoms holding the sets in reading order.
inline CDuvarResultData* NmrRecord(
    std::initializer_list<testatomlist::AtomRow> atoms, const std::vector<ShieldingSet>& sets)
{
    CDuvarResultData* record = testresults::EngineRecord(atoms);
    record->hasNMRData = true;
    record->nmrData = std::make_unique<NmrData>();
    const std::vector<testatomlist::AtomRow> rows(atoms);
    for (const ShieldingSet& set : sets) {
        auto data = std::make_unique<NmrDataSet>(int(rows.size()), set.name);
        for (std::size_t i = 0; i < rows.size() && i < set.shieldings.size(); ++i) {
            NmrAtomData& atom = data->atoms[i + 1];
            atom.isotropic = set.shieldings[i];
            atom.atomicNumber = rows[i].element;
            atom.atomNumber = int(i) + 1;
        }
        record->nmrData->push_back(std::move(data));
    }
    return record;
}

} // namespace testnmr

#endif
