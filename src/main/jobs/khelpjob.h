#ifndef VELORIX_MAIN_JOBS_KHELPJOB_H
#define VELORIX_MAIN_JOBS_KHELPJOB_H

#include "main/jobs/job.h"

// The job that opens the engine's help in the web browser; the help menu
// starts it and it is listed in the Job Manager while the browser runs.
class CKHelpJob : public CJob
{
public:
    CKHelpJob();

    bool Start() override;
    int Kind() const override;
    void Finished(bool killed) override;
};

// The help command with web addresses that a path clean-up folded repaired
// ("http:/" back to "http://", "http:\" back to "http:\\").
QString RepairWebAddresses(const QString& command);

#endif
