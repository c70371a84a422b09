#ifndef VELORIX_IO_ORLEX_ORLEXNAMES_H
#define VELORIX_IO_ORLEX_ORLEXNAMES_H

#include <QString>

// The second engine's name tables of methods, solvation models, job types and
// wave-function kinds, whose codes the result records keep and the summary
// shows. Filled together on first use, alive for the whole run.

// Job-type codes.
enum OrlexJobTypeCode {
    OrlexJobUnknown = 0,
    OrlexJobEnergy = 1,
    OrlexJobOpt = 2,
    OrlexJobFreq = 3,
    OrlexJobOptFreq = 4,
    OrlexJobRxnPath = 5,
    OrlexJobAnneal = 6,
    OrlexJobIRC = 7,
    OrlexJobPath = 8,
    OrlexJobChain = 9,
    OrlexJobCHN = 10,
    OrlexJobRxnGrid = 11,
};

void InitOrlexNameTables();

// The job type the keyword text asks for (never reaction path or grid, which
// the optimisation flags decide).
int OrlexJobTypeFromKeywords(const QString& keywords);

// The code of the first table name found in the text, 0 for none or null.
int OrlexMethodIndex(const char* text);
int OrlexSolvationIndex(const char* text);
int OrlexJobTypeIndex(const char* text);
int OrlexWaveFunctionIndex(const char* text);

// The table name of a code; empty for a code without one.
QString OrlexMethodName(int index);
QString OrlexSolvationName(int index);
QString OrlexJobTypeName(int index);
QString OrlexWaveFunctionName(int index);

#endif
