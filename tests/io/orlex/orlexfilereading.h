#ifndef VELORIX_TESTS_IO_ORLEX_ORLEXFILEREADING_H
#define VELORIX_TESTS_IO_ORLEX_ORLEXFILEREADING_H

// Reading a second-engine file of given text through one of its readers, as
// the open-file list would take the outcome: the failure (text without the
// file line, source, line) or none.

#include "../textfile.h"
#include "io/connection/connection.h"
#include "io/results/orlexresultdata.h"
#include "testsupport.h"

#include <memory>

template <class Reader>
struct OrlexFileRead
{
    explicit OrlexFileRead(const QByteArray& text, const QString& name)
        : file(std::make_unique<TextFile>(text, name))
        , reader(std::make_unique<Reader>(file->Path(), CFileOpenInfo(file->Path(), Reader::FileTypeCode, 0)))
    {
        records = reader->RecordCount();
        current = reader->GetResultData(0);
        for (int i = 1; i <= records; ++i)
            kept.push_back(reader->GetResultData(i)->AsOrlexResultData());
    }

    // The last fatal error's text, source and line (-1 for none); empty
    // without one. The
    // records go with a failure, as they do for the open-file list.
    QString Failure(QString* source = nullptr, int* line = nullptr)
    {
        std::unique_ptr<CError> message = reader->TakeResultMessage();
        if (!message || message->Severity() != CError::Error)
            return QString();
        // The list folds the source (its first line) and the line number
        // (its last, when there is one) into the text.
        QString text = message->Text().section(QStringLiteral("\nFile:  "), 0, 0);
        const int lineAt = text.lastIndexOf(QStringLiteral("\nLine Number "));
        if (line)
            *line = lineAt < 0 ? -1 : text.mid(lineAt + 13).toInt();
        if (lineAt >= 0)
            text.truncate(lineAt);
        if (source)
            *source = text.section(QLatin1Char('\n'), 0, 0);
        return text.section(QLatin1Char('\n'), 1);
    }

    COrlexResultData* Record(int structure) const { return kept.at(std::size_t(structure - 1)); }

    std::unique_ptr<TextFile> file;
    std::unique_ptr<Reader> reader;
    int records = 0;
    CResultData* current = nullptr; // the record current after reading
    std::vector<COrlexResultData*> kept; // as read, in record order
};

#endif
