#ifndef VELORIX_DIALOGS_BUILDER_POINTGROUPLAYOUT_H
#define VELORIX_DIALOGS_BUILDER_POINTGROUPLAYOUT_H

#include <vector>

// The fixed make-up of one point group besides its operations: how many
// operations it has, the order of its principal axis and its subgroup list
// after the group itself (each subgroup's number and the indices of its
// operations), ending with C1. Used by CPointGroup::Load only.
struct CSubgroupRow
{
    int number;
    std::vector<int> operations;
};

struct CPointGroupLayout
{
    int operationCount;
    int principalOrder;
    std::vector<CSubgroupRow> subgroups;
};

// Indexed by group number; entry 0 is empty.
const std::vector<CPointGroupLayout>& PointGroupLayouts();

#endif
