// Feeds the reader of the space-group settings table: any bytes as the table,
// a few settings searched for in it, and what a loaded record then offers to
// the cell operations (its images, its expansion, its texts).

#include "rbuilder/periodic/spacegroup.h"

#include <cstdint>
#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::vector<char> buffer(data, data + size);
    std::FILE* file = fmemopen(buffer.data(), buffer.size(), "rb");
    if (!file)
        return 0;
    static const int ids[] = {1, 2, 7, 530};
    for (int id : ids) {
        CSpaceGroup group;
        if (!group.ReadSpaceGroupRecord(file, id))
            continue;
        // A record as the loader completes it; every list is read through
        // the operations callers use.
        group.m_dimension = 3;
        const double point[3] = {0.1, 0.2, 0.3};
        std::vector<CSpaceGroup::Point> images;
        group.EquivalentPositions(point, &images, true, nullptr, 1e-4, 0);
        double out[3] = {0, 0, 0};
        group.InverseImage(group.m_operationCount - 1, point, out);
        group.ExpandSpecialPositions();
        for (int i = -1; i <= group.m_specialPositionCount; ++i) {
            group.SpecialPositionMultiplicity(i);
            group.SpecialPositionSiteSymmetryName(i);
        }
        group.OperationTexts();
        group.SpecialPositionTexts();
        group.RotationTypeText(group.m_operationCount - 1);
    }
    std::fclose(file);
    return 0;
}
