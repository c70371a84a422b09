// Opening the file and the life of the result records: allocation with the
// large-file question, validation and post-processing after the parse, and
// the trailing input text of engine input files.
#include "io/connection/connection.h"

#include "io/results/resultdata.h"
#include "rbuilder/atoms/atomlist.h"
#include "utils/core/messagebox.h"
#include "utils/core/trace.h"
#include "utils/text/stringutil.h"

#include <QtDebug>

#include <cmath>

CError* CConnection::OpenFile()
{
    // Null means success, so for type 0 the caller goes on although no file is open.
    if (m_FileType == 0)
        return nullptr;
    // Closing first makes a repeated read start again at the beginning of the file.
    if (m_File && m_File->isOpen())
        m_File->close();
    if (m_File && m_File->open(QIODevice::ReadOnly))
        return nullptr;
    CError* error = GenFatalMessage(QStringLiteral("Failed to open file:  "), false);
    error->AppendText(FileName(true));
    error->SetSource(QStringLiteral("CConnection::OpenFile()"));
    return error;
}

void CConnection::CloseFile()
{
    if (m_File && m_File->isOpen())
        m_File->close();
}

CError* CConnection::ConfirmLargeFile()
{
    // Exactly LargeStructureCount records still load without a question.
    if (m_RecordCount <= LargeStructureCount)
        return nullptr;
    const QString text = QStringLiteral("File:  %1\nFile contains %2 geometries and so may be difficult to read in.\n"
                                        "Do you wish to continue?")
                             .arg(FileName(true))
                             .arg(m_RecordCount);
    if (report_warning_mb(QStringLiteral("Warning:  Large Number of Molecules"), text, 2) != MessageBoxNo)
        return nullptr;
    CError* error = GenCancelMessage(QStringLiteral("File will not be opened:  "));
    error->AppendText(FileName(true));
    return error;
}

CError* CConnection::AllocateResultData()
{
    // Asked before the old records are deleted, so a refusal leaves them in place.
    if (CError* error = ConfirmLargeFile())
        return error;
    if (m_RecordCount <= 0)
        return nullptr;
    // Copied so that the number to create does not depend on what happens to the member while the
    // old records go.
    const int count = m_RecordCount;
    DeleteOwnedRecords();
    AppendResultData(count);
    return nullptr;
}

void CConnection::AppendResultData(int n)
{
    if (n <= 0)
        return;
    // New records go after those already there: with three present and n = 2, indexes 3 and 4 are
    // filled and m_RecordCount becomes 5.
    const std::size_t first = m_Records.size();
    m_Records.resize(first + std::size_t(n), nullptr);
    for (std::size_t i = first; i < m_Records.size(); ++i)
        InstallRecord(i, new CResultData());
    m_RecordCount = int(m_Records.size());
}

CError* CConnection::ValidateResults()
{
    std::vector<CResultData*> kept;
    bool dropped = false;
    for (CResultData* record : m_Records) {
        // A lone record is kept as long as it has an atom list, even an empty one. Among several,
        // each also needs atoms and a coordinate source other than 0.
        const bool keep = record && record->atomList
            && (m_RecordCount <= 1
                || (record->atomList->Count() > 0 && record->atomList->CoordinateSource() != 0));
        if (keep) {
            kept.push_back(record);
            continue;
        }
        dropped = true;
        if (record) {
            // The record is removed from the other places that refer to it before it is deleted,
            // so that neither m_TakenRecords nor m_CurrentRecord keeps a freed pointer.
            m_TakenRecords.erase(record);
            if (m_CurrentRecord == record)
                m_CurrentRecord = nullptr;
            record->SetConnection(nullptr); // it is leaving the array already
            delete record;
        }
    }
    if (!dropped)
        return nullptr;
    // Closes the gaps and numbers the survivors from 1: if the second of three records was
    // dropped, the third becomes structure 2.
    m_Records = kept;
    for (std::size_t i = 0; i < m_Records.size(); ++i)
        m_Records[i]->structureNumber = int(i) + 1;
    qCDebug(VelorixTrace, "Deleted structures");
    CError* warning = GenWarningMessage(
        QStringLiteral("Incomplete structures were deleted.\nMay be a restarted or incomplete job."), false);
    m_RecordCount = m_StructureCount = int(m_Records.size());
    warning->SetSource(QStringLiteral("CConnection::ValidateResults()"));
    return warning;
}

CError* CConnection::ReadSingleMoleculeFile(const std::function<CError*()>& parse, const QString& source)
{
    CError* error = OpenFile();
    if (!error || error->Severity() != CError::Error) {
        if (CError* parsed = parse())
            error = parsed;
    }
    // A warning from the parse still lets the records be processed, while Error and Information
    // both skip that step. The file is closed on either path.
    if (!error || (error->Severity() != CError::Error && error->Severity() != CError::Information)) {
        if (CError* processed = ProcessResults(false))
            error = processed;
        if (!error || error->Severity() != CError::Error)
            GetResultData(1);
    }
    CloseFile();
    if (error)
        error->SetSource(source);
    return error;
}

CError* CConnection::ProcessResults(bool secondAtomOnZ)
{
    CError* error = nullptr;
    bool conversionFailed = false;
    for (std::size_t i = 0; i < m_Records.size(); ++i) {
        CResultData* record = m_Records[i];
        if (!record || !record->atomList)
            continue;
        CAtomList* list = record->atomList.get();
        // After one failed conversion the remaining lists are not converted, but the steps below
        // still run for them. The message counts geometries from 1.
        if (list->CoordinateSource() == 5 && !conversionFailed) {
            if (list->InternalToCartesian(secondAtomOnZ, 0, -1)) {
                conversionFailed = true;
                error = GenFatalMessage(QStringLiteral("Internal coordinate failure for geometry %1").arg(i + 1), false);
            }
        }
        list->NormalizeTwoLayers();
        record->CheckChargeAndMultiplicity();
        if (record->HasDipoleMoment()) {
            double sum[3] = { 0.0, 0.0, 0.0 };
            list->GetCenter(sum, 3, false);
            const double length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
            for (int k = 0; k < 3; ++k)
                record->nuclearChargeSum[std::size_t(k)] = sum[k];
            record->nuclearChargeSumLength = length;
            // This is a difference of two lengths, so it can be negative and need not equal the
            // length of the vector below. A dipole of (3, 0, 0) with magnitude 3 and a sum of (0,
            // 4, 0) give -1 here and (3, -4, 0) there.
            record->dipoleMagnitudeMinusNuclear = record->dipoleMagnitude - length;
            if (record->HasDipoleVector()) {
                for (std::size_t k = 0; k < 3; ++k)
                    record->dipoleMinusNuclear[k] = record->dipole[k] - record->nuclearChargeSum[k];
            }
        }
    }
    if (error)
        error->SetSource(QStringLiteral("CConnection::ProcessResults()"));
    return error;
}

CError* CConnection::ReadTrailingText()
{
    CResultData* first = m_Records.empty() ? nullptr : m_Records.front();
    char line[LineBufferSize];
    bool atEnd = false;
    bool kept = false;
    QString text;
    while (ReadLine(LineBufferSize, line, &atEnd)) {
        TrimRight(line);
        // Drops blank lines before the first text only; later ones are kept, since they can
        // separate sections of the input.
        if (!kept && line[0] == '\0')
            continue;
        kept = true;
        text += QString::fromLatin1(line) + QLatin1Char('\n');
    }
    if (first) {
        first->additionalInput += text;
        // Adds one more newline, so text that ends in a line break is followed by an empty line.
        // Text the record held before this call gets it too, even if nothing was read.
        if (!first->additionalInput.isEmpty())
            first->additionalInput += QLatin1Char('\n');
    }
    return nullptr;
}

void CConnection::CopyTrailingText()
{
    if (m_Records.empty() || !m_Records.front())
        return;
    // Starts at 1 because record 0 is the source. What the others held is replaced, so this has to
    // run after ReadTrailingText has filled the first.
    for (std::size_t i = 1; i < m_Records.size(); ++i) {
        if (m_Records[i])
            m_Records[i]->additionalInput = m_Records.front()->additionalInput;
    }
}
