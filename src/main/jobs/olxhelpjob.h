#ifndef VELORIX_MAIN_JOBS_OLXHELPJOB_H
#define VELORIX_MAIN_JOBS_OLXHELPJOB_H

#include "main/jobs/job.h"

// The job that opens the second engine's manual in the web browser. That
// engine's support is switched off here: constructing the job reports an
// illegal call first.
class COlxHelpJob : public CJob
{
public:
    COlxHelpJob();

    bool Start() override;
    int Kind() const override;
    void Finished(bool killed) override;
};

#endif
