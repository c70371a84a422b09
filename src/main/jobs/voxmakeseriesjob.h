#ifndef VELORIX_MAIN_JOBS_VOXMAKESERIESJOB_H
#define VELORIX_MAIN_JOBS_VOXMAKESERIESJOB_H

#include "main/jobs/cubeseriesjob.h"

#include <QString>

#include <vector>

class CCube;

// Several runs of the engine's cube utility one after another; their cubes
// come back at the end as one chain (see CCubeSeriesJob).
class CVoxmakeSeriesJob : public CCubeSeriesJob
{
    Q_OBJECT

public:
    // One entry of each list per run; shorter lists count as empty entries
    // (which then fail the checks). Without receivers (an empty list) the
    // cubes come back as one chain through Done; with them each cube goes to
    // its own receiver's AddCubeSlot(CCube*) and Done brings none.
    CVoxmakeSeriesJob(int count, const std::vector<QObject*>& receivers, std::vector<QString> inputFiles,
                      std::vector<QString> outputFiles, std::vector<QString> kinds,
                      std::vector<QString> workingDirectories, std::vector<int> npts,
                      std::vector<QString> pointsFiles, std::vector<bool> headers, int basisCount, bool waited);

    int Kind() const override;

public slots:
    void VoxmakeDoneSlot(CCube* cube);

protected:
    bool CheckCommand() const override;
    CJob* MakeRun(int index) override;

private:
    std::vector<QString> m_Kinds;
    std::vector<QString> m_WorkingDirectories;
    std::vector<int> m_Npts;
    std::vector<QString> m_PointsFiles;
    std::vector<bool> m_Headers;
    int m_BasisCount;
};

#endif
