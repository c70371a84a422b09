// The frequency-reanalysis run of the formatted-checkpoint reader: starting
// the utility on the reader's file and reading its report into the current
// record's vibration sets.

#include "io/engine/connectionkfchk.h"

#include "io/results/duvarresultdata.h"
#include "main/jobs/freqjob.h"
#include "main/jobs/jobcommandcheck.h"
#include "rbuilder/atoms/atomlist.h"
#include "utils/core/messagebox.h"
#include "utils/math/intvectorutil.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The work is asynchronous: RunVibScan configures and starts a job and returns at once, and
// VibScanDoneSlot takes over when the job reports its end. The slot puts the report in the place
// of the reader's own file while ReadVibScanOutput scans it line by line. That scan collects the
// mode and atom selections and a threshold, and passes them on with the position where the modes
// begin. A job that cannot start shows in the return value; the outcome of a started one arrives
// through NewVibDataSignal.
const QString Caption = QStringLiteral("Running Vibscan");

void Warn(const QString& text)
{
    report_warning_mb(Caption, text, 1);
}

bool Has(const QString& line, const char* text)
{
    return line.contains(QLatin1String(text));
}

} // namespace

// True means only that the job has started. After false no signal follows, because the slot is not
// connected yet.
bool CConnectionKFCHK::RunVibScan(const QStringList& isotopeTexts, const std::vector<double>& masses,
                                  int isotopologueIndex, bool save, bool nfd, bool select,
                                  const QString& selectionInput)
{
    if (!CheckVibscanCommand(false)) {
        Warn(QStringLiteral("Can't find Korvane vibscan utility.\nWill have no vibration data"));
        return false;
    }
    // The utility reads the same file.
    CloseFile();
    auto* job = new CFreqJob(m_FilePath, QFileInfo(m_FilePath).path(), false);
    job->SetAtomMasses(masses);
    job->isotopeLines = isotopeTexts;
    job->saveModesFlag = save;
    job->skipDiagFlag = nfd;
    job->selectModesFlag = select;
    // The job's count field carries the isotopologue index across the run; the slot gets it back
    // from VibDataCount().
    job->SetVibDataCount(isotopologueIndex);
    if (select && !selectionInput.isEmpty())
        job->selectionText = selectionInput;
    // An unwaited job that fails to start has deleted itself.
    if (!job->Start()) {
        Warn(QStringLiteral("Vibscan failed:  will have no vibration data"));
        return false;
    }
    connect(job, &CFreqJob::Done, this, &CConnectionKFCHK::VibScanDoneSlot);
    return true;
}

// Past the null check every path emits NewVibDataSignal exactly once, so a listener learns of
// failure as well as success.
void CConnectionKFCHK::VibScanDoneSlot(CFreqJob* job, int status)
{
    if (!job)
        return;
    if (status == CFreqJob::Failed) {
        Warn(QStringLiteral("Vibscan failed:  will have no vibration data"));
        emit NewVibDataSignal(false);
        return;
    }
    if (status == CFreqJob::Killed) {
        Warn(QStringLiteral("Vibscan killed:  will have no vibration data"));
        emit NewVibDataSignal(false);
        return;
    }
    // The job goes to the Job Manager's trash after this slot: copy what is
    // needed now.
    const QString output = job->OutputFileName();
    const std::vector<double> masses = job->AtomMasses();
    const int isotopologue = job->VibDataCount();

    // The reader's own file is set aside and the report takes over m_File, so that the shared line
    // and position functions work on the report. It has to be put back before the signal goes out.
    std::unique_ptr<JFile> own = std::move(m_File);
    m_File = std::make_unique<JFile>(output);
    bool read = false;
    if (m_File->open(QIODevice::ReadOnly)) {
        // A message stays in the reader's own list, which owns it.
        read = ReadVibScanOutput(masses, isotopologue) == nullptr;
        m_File->close();
    }
    // Removed whether or not it could be read, and only after it has been closed.
    QFile::remove(output);
    m_File = std::move(own);
    if (!read)
        Warn(QStringLiteral("Failed to read vibscan output:  will have no vibration data"));
    emit NewVibDataSignal(read);
}

CError* CConnectionKFCHK::ReadVibScanOutput(const std::vector<double>& masses, int isotopologueIndex)
{
    std::vector<int> selectedModes;
    std::vector<int> selectedAtoms;
    double threshold = 0.5;
    bool thresholdSet = false;

    // A list never holds more entries than the structure has coordinates, so
    // a range such as "1-2000000000" in a damaged report costs nothing.
    const CDuvarResultData* record = DuvarResultData();
    // Three atoms allow 9 entries. Without a record or atoms the limit is 0 and readList leaves
    // its lists alone.
    const std::size_t limit = record && record->atomList ? std::size_t(3) * record->atomList->Count() : 0;
    const auto readList = [limit](QString text, std::vector<int>& list) {
        std::vector<int> values;
        // Parsed into a temporary first, so text that does not parse leaves an earlier selection
        // in place.
        if (limit > 0 && StringToBoundedIntVector(text.trimmed(), values, limit))
            list = values;
    };

    // Holds the start of the line about to be read, as it is renewed only at the end of each pass.
    // Both readers called from here can thus begin at the very line that was recognised.
    JFile::Position here = SavePosition();
    char buffer[LineBufferSize];
    bool atEnd = false;
    while (ReadLine(LineBufferSize, buffer, &atEnd)) {
        const QString line = QString::fromLatin1(buffer).trimmed();
        if (Has(line, "Incident light (cm**-1):")) {
            if (CError* message = Read_Incident_Light(here, isotopologueIndex, false))
                return message;
        }
        // Once a threshold line has been seen, a later NorSel line no longer changes the modes.
        if (Has(line, "NorSel:") && !thresholdSet) {
            QString text = line;
            readList(text.remove(QLatin1String("NorSel:")).remove(QLatin1String("MapVib=")), selectedModes);
        }
        // The IVal form of this line lists modes, the IAtLst form further down lists atoms.
        if (Has(line, "AtmSel:") && Has(line, " IVal=")) {
            QString text = line;
            readList(text.remove(QLatin1String("AtmSel:")).remove(QLatin1String("IVal=")), selectedModes);
        }
        if (Has(line, "AtmSel:") && Has(line, " IAtLst=")) {
            QString text = line;
            readList(text.remove(QLatin1String("AtmSel:")).remove(QLatin1String("IAtLst=")), selectedAtoms);
        }
        if (Has(line, "FndNMo:") && Has(line, "Thresh=")) {
            thresholdSet = true;
            QString text = line;
            text.remove(QLatin1String("FndNMo:")).remove(QLatin1String("Thresh=")).replace(QLatin1Char('D'),
                                                                                           QLatin1Char('E'));
            bool ok = false;
            threshold = text.trimmed().toDouble(&ok);
            // A failed conversion returns 0, so the default has to be set again.
            if (!ok)
                threshold = 0.5;
        }
        // Leaves before the position is renewed, so the vibration reader starts at this heading.
        if (Has(line, "and normal coordinates:"))
            break;
        here = SavePosition();
    }
    RemoveDuplicates(selectedModes);
    RemoveDuplicates(selectedAtoms);
    return Read_Duvar_Vibrations(here, masses, isotopologueIndex, selectedModes, selectedAtoms, threshold);
}
