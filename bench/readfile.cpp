// velorix_readfile FILE...: reads each file through the reader that the
// program's open picks for it, every structure and without a window, and
// prints one JSON line per file:
//   {"file", "reader", "structures", "atoms" (last structure), "energy" (last
//    SCF energy in hartree, or null), "frequencies", "excited_states" (counts
//    of the last structure), "seconds", "error" (failure text with file and
//    line, or null)}
// The exit status is 1 when any file failed. Questions a reader asks (a very
// large file) are answered Yes, so that every structure is read.

#include "io/connection/connection.h"
#include "io/connection/connectionfactory.h"
#include "io/results/duvarresultdata.h"
#include "io/results/resultdata.h"
#include "rbuilder/atoms/atomlist.h"
#include "utils/core/modalanswer.h"
#include "utils/text/filetype.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>

#include <cmath>
#include <cstdio>

namespace {

QString JsonString(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

QString JsonNumber(double value)
{
    return std::isfinite(value) ? QString::number(value, 'g', 15) : QStringLiteral("null");
}

// Reads one file; true when it was read without a failure.
bool ReadOne(const QString& argument)
{
    const QString path = QFileInfo(argument).absoluteFilePath();
    const int fileType = FileTypeFromName(path);
    QString readerName = QStringLiteral("null");
    int structures = 0;
    int atoms = 0;
    double energy = HUGE_VAL;
    int frequencies = 0;
    int excitedStates = 0;
    QString error = QStringLiteral("null");

    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<CConnection> connection = NewConnection(fileType, path, CFileOpenInfo(path, fileType, 0), true);
    const double seconds = double(timer.nsecsElapsed()) * 1e-9;
    if (!connection) {
        error = JsonString(QStringLiteral("No reader for file type %1\nFile:  %2").arg(fileType).arg(path));
    } else {
        readerName = JsonString(QLatin1String(connection->metaObject()->className()));
        if (std::unique_ptr<CError> message = connection->TakeResultMessage())
            error = JsonString(message->GetFullText());
        structures = connection->RecordCount();
        if (CResultData* last = structures > 0 ? connection->GetResultData(structures) : nullptr) {
            atoms = last->atomList ? last->atomList->Count() : 0;
            if (const CDuvarResultData* duvar = last->AsDuvarResultData())
                energy = duvar->energy;
            if (const CVibData* set = last->VibData(0))
                frequencies = set->numModes;
            if (const CUVVisTable* table = last->UVVisData())
                excitedStates = table->Count();
        }
    }
    const QString line = QStringLiteral("{\"file\":%1,\"reader\":%2,\"structures\":%3,\"atoms\":%4,\"energy\":%5,"
                                        "\"frequencies\":%6,\"excited_states\":%7,\"seconds\":%8,\"error\":%9}")
                             // One pass: a "%3" in a file name must stay text.
                             .arg(JsonString(path), readerName, QString::number(structures), QString::number(atoms),
                                  JsonNumber(energy), QString::number(frequencies), QString::number(excitedStates),
                                  JsonNumber(seconds), error);
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
    return error == QLatin1String("null");
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    SetModalAnswerHook([](QDialog&) { return int(QMessageBox::Yes); });
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: velorix_readfile FILE...\n");
        return 2;
    }
    bool allRead = true;
    for (const QString& argument : arguments)
        allRead = ReadOne(argument) && allRead;
    return allRead ? 0 : 1;
}
