// Placing translation-vector points and linking symmetry images, as far as
// the engine-file readers need them: a placed vertex and no links.
#include "rbuilder/pbcdata.h"


// Writes one vertex so that the corner chosen by type lands on the given point. The result is the
// handedness of the cell, also for a type out of range, which moves nothing; a list shorter than
// type gives false.
bool CPBCData::PlaceTV(int type, double x, double y, double z, bool update, bool emitSignal)
{
    if (type >= CPBCVert::O && type <= CPBCVert::ABC) {
        if (int(m_vertList.size()) < type)
            return false;
        const double point[3] = { x, y, z };
        const double* o = m_vertList[0]->Pos();
        const double* a = m_vertList[1]->Pos();
        const double* b = m_vertList[2]->Pos();
        double target[3];
        int written = 0;
        for (int k = 0; k < 3; ++k) {
            switch (type) {
            // AB lies at a + b - o, so b is solved for and a stays: with o = 1, a = 4 and point 6
            // on one axis, b becomes 3, and 4 + 3 - 1 is 6 again.
            case CPBCVert::AB:
                target[k] = point[k] + o[k] - a[k];
                written = 2;
                break;
            case CPBCVert::AC:
                target[k] = point[k] + o[k] - a[k];
                written = 3;
                break;
            case CPBCVert::BC:
                target[k] = point[k] + o[k] - b[k];
                written = 3;
                break;
            // Solves a + b + c - 2o for c, leaving a and b in place.
            case CPBCVert::ABC:
                target[k] = point[k] + o[k] - a[k] - (b[k] - o[k]);
                written = 3;
                break;
            default:
                target[k] = point[k];
                written = type - CPBCVert::O;
                break;
            }
        }
        m_vertList[std::size_t(written)]->SetPos(target);
        if (update)
            UpdateCell(type == CPBCVert::O ? 3 : 5, emitSignal);
    }
    return IsRightHanded();
}

void CPBCData::DetectSymmetryImages(CAtomList*)
{
}
