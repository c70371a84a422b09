#ifndef VELORIX_IO_CUBES_CUBEFILESTREAMS_H
#define VELORIX_IO_CUBES_CUBEFILESTREAMS_H

#include "io/cubes/cubefile.h"

#include <QFile>

#include <memory>

class CCubeTextReader;

// Reads values from the cube file's text. It records where every plane it
// passes begins, so that a later restart skips to the nearest known plane.
class CCubeFile::CubeFstream : public CCubeFile::DataStream
{
public:
    explicit CubeFstream(CCubeFile* cubeFile);
    ~CubeFstream() override;
    // Opens the text at the first value.
    bool Open();
    bool ReadValue(double& value, int i1, int i2, int i3, int k) override;
    bool ReadPlane(std::vector<double>& plane, int i1, int k) override;

private:
    // Places the stream at or before data index target, no earlier than the
    // last recorded plane at or below plane i1.
    bool MoveBefore(int i1, qint64 target);
    // The next value, recording the start of the plane it completes.
    bool ReadNext(double* value);
    bool Fail(const char* message, bool withLine);

    std::unique_ptr<CCubeTextReader> m_Text;
};

// Reads values from the binary grid cache, seeking straight to any plane.
class CCubeFile::GridFstream : public CCubeFile::DataStream
{
public:
    explicit GridFstream(CCubeFile* cubeFile);
    ~GridFstream() override;
    bool Open();
    bool ReadValue(double& value, int i1, int i2, int i3, int k) override;
    bool ReadPlane(std::vector<double>& plane, int i1, int k) override;

private:
    bool SeekPlane(int i1);
    // count doubles from the current place; with keep, those of orbital
    // index k go to plane in order.
    bool ReadValues(qint64 count, double* last, std::vector<double>* plane, int k);
    bool Fail(const char* message);

    QFile m_File;
};

#endif
