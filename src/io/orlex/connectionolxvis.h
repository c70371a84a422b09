#ifndef VELORIX_IO_ORLEX_CONNECTIONOLXVIS_H
#define VELORIX_IO_ORLEX_CONNECTIONOLXVIS_H

#include "io/orlex/connectionorlex.h"

#include <QString>
#include <QtGlobal>

#include <vector>

// The reader of the second engine's visualisation file, a netCDF file holding
// for every structure of a job its geometry, energies, orbital energies,
// charges, bond orders, excited states and vibrations: one COrlexResultData
// per structure. Never constructed in this configuration.
class CConnectionOlxVis : public CConnectionOrlex
{
    Q_OBJECT

public:
    static constexpr int FileTypeCode = 4;
    // A count read from the file may ask for at most this many values per
    // byte of the file: enough for any file the engine writes, and a bound
    // on what a damaged or compressed one can make us allocate.
    static constexpr qint64 ValuesPerFileByte = 64;

    // Reports the call of switched-off code, then reads the whole file.
    CConnectionOlxVis(const QString& path, const CFileOpenInfo& request, bool warnUnfinished = true);
    ~CConnectionOlxVis() override;

    virtual CError* ReadFile();
    CError* Parse_VIS();

    // netCDF access. Each returns null or the fatal error, already in the
    // error list; with quiet a missing or unreadable variable, or one holding
    // fill values, gives null instead (ok stays false). A count that would
    // read more than ValuesPerFileByte values per byte of the file is refused
    // whether quiet or not.
    // The dimension's length (-1 and found false when it is missing).
    CError* get_dim(int ncid, const char* name, qint64* length, bool* found, bool quiet);
    // Reads [structure][count][count2], each part left out for -1 (a value
    // of every structure is read with both counts -1); the variable must have
    // that many dimensions. ok is true when every value was read and none is
    // the integer fill value.
    CError* get_var_int(int ncid, const char* name, int structure, qint64 count, qint64 count2,
                        std::vector<int>* values, bool* ok, bool quiet);
    // The same for doubles with up to three counts; fill values come back as
    // HUGE_VAL.
    CError* get_var_double(int ncid, const char* name, int structure, qint64 count1, qint64 count2, qint64 count3,
                           std::vector<double>* values, bool* ok, bool quiet);
    // At most 512 characters of [structure][length], up to the first NUL;
    // empty for a length below 1.
    CError* get_var_string(int ncid, const char* name, int structure, qint64 length, QString* text, bool quiet);
};

#endif
