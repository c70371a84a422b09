#ifndef VELORIX_MAIN_JOBS_OLXVOXMAKESERIESJOB_H
#define VELORIX_MAIN_JOBS_OLXVOXMAKESERIESJOB_H

#include "main/jobs/cubeseriesjob.h"

#include <QString>

#include <vector>

class CCube;

// Several runs of the second engine's cube utility one after another, the
// twin of the engine's cube series (see CCubeSeriesJob). Each run reports the
// switched-off engine support when it is made.
class COlxVoxmakeSeriesJob : public CCubeSeriesJob
{
    Q_OBJECT

public:
    // One entry of each list per run, as COlxVoxmakeJob takes them; shorter
    // lists count as empty entries. Receivers as for the engine's series.
    COlxVoxmakeSeriesJob(int count, const std::vector<QObject*>& receivers, std::vector<QString> options,
                         std::vector<QString> kinds, std::vector<int> geometries, std::vector<QString> inputFiles,
                         std::vector<QString> outputFiles, std::vector<QString> npts, std::vector<double> cutOffs,
                         std::vector<QString> workingDirectories, int basisCount, bool waited);

    int Kind() const override;

public slots:
    void OlxVoxmakeDoneSlot(CCube* cube);

protected:
    bool CheckCommand() const override;
    CJob* MakeRun(int index) override;

private:
    std::vector<QString> m_Options;
    std::vector<QString> m_Kinds;
    std::vector<int> m_Geometries;
    std::vector<QString> m_Npts;
    std::vector<double> m_CutOffs;
    std::vector<QString> m_WorkingDirectories;
    int m_BasisCount;
};

#endif
