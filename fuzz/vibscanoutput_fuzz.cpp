// Feeds arbitrary bytes as the frequency-reanalysis utility's report to the
// formatted-checkpoint reader of a small structure: the selection lines, the
// threshold and the mode tables. Seeds: tests/data/io/kfchk/vibscan.frq and
// tests/data/io/klog. Boxes are answered "closed unanswered".
#include "fuzzsupport.h"

#include "io/engine/connectionkfchk.h"
#include "main/jobs/freqjob.h"

#include <QFile>

#include <memory>

namespace {

const char Structure[] = "Three atoms\n"
                         "FREQ      RB3LYP                                                      6-31G(d)\n"
                         "Number of atoms                            I                3\n"
                         "Atomic numbers                             I   N=           3\n"
                         "           8           1           1\n"
                         "Current cartesian coordinates              R   N=           9\n"
                         "  0.00000000E+00  0.00000000E+00  2.00000000E-01  0.00000000E+00  1.40000000E+00\n"
                         " -9.00000000E-01  0.00000000E+00 -1.40000000E+00 -9.00000000E-01\n";

std::unique_ptr<CConnectionKFCHK>& Reader()
{
    static std::unique_ptr<CConnectionKFCHK> reader;
    return reader;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PrepareFuzzApplication(argc, argv);
    const QString path = WriteFuzzInput(reinterpret_cast<const std::uint8_t*>(Structure), sizeof Structure - 1,
                                        QStringLiteral("structure.fchk"));
    Reader() = std::make_unique<CConnectionKFCHK>(path, CFileOpenInfo(path, CConnectionKFCHK::FileTypeCode, 1),
                                                  false);
    Reader()->TakeResultMessage();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A job that has ended: its report holds the input.
    CFreqJob job(Reader()->FileName(true), QString(), true);
    QFile report(job.OutputFileName());
    if (!report.open(QIODevice::WriteOnly))
        return 0;
    report.write(reinterpret_cast<const char*>(data), qint64(size));
    report.close();
    Reader()->VibScanDoneSlot(&job, CFreqJob::Succeeded);
    // Warnings of a failed read collect in the reader: let them go.
    Reader()->TakeResultMessage();
    return 0;
}
