// velorix_readfile [--orlex] FILE...: reads each file through the reader that the
// program's open picks for it, without a window, answering every question as
// a user who loads everything would, and prints one JSON line per file:
//   {"file", "reader", "structures" (read), "geometries" (offered by the
//    reader's choice of structures or models, else the structures read),
//    "atoms", "bonds" (of the molecule File > Open builds from the last
//    structure), "energy" (last SCF energy in hartree, or null),
//    "frequencies", "excited_states" (counts of the last structure), "seconds"
//    (reading alone), "error" (failure text with file and line, or null)}
// The exit status is 1 when any file failed. Every question is answered as
// that user would: all structures and models chosen, intermediate geometries
// read, Yes (or OK) to going on past a large file or skipped atoms.
// With --orlex the second engine's files, whose readers the program's open
// never makes in this configuration, go to those readers: ".out" to the
// output-listing reader, ".vis" to the visualisation-file reader, ".dat" to
// the input-data reader and ".arc" to the archive reader. The open-file list
// has no road to them, so they are made here.

#include "dialogs/common/selectfromlist.h"
#include "io/connection/connection.h"
#include "io/connection/connectionfactory.h"
#include "io/orlex/connectionolxarc.h"
#include "io/orlex/connectionolxdat.h"
#include "io/orlex/connectionolxout.h"
#include "io/orlex/connectionolxvis.h"
#include "io/results/duvarresultdata.h"
#include "io/results/resultdata.h"
#include "main/groups/connctrl.h"
#include "main/groups/molgroup.h"
#include "main/groups/molgroupctrl.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/modalanswer.h"
#include "utils/text/filetype.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QTreeWidget>

#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

namespace {

// The open option that reads the intermediate geometries of an optimisation.
constexpr int ReadIntermediateGeometries = 0x1;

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

// The button of a question that goes on: Yes to All, Yes or OK, whichever
// the box has; any other window is accepted as it stands.
int AnswerGoingOn(QDialog& dialog)
{
    if (const auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        for (const QMessageBox::StandardButton button : { QMessageBox::YesToAll, QMessageBox::Yes, QMessageBox::Ok }) {
            if (box->standardButtons() & button)
                return int(button);
        }
    }
    return int(QDialog::Accepted);
}

// Chooses every item of a reader's selection window, with the intermediate
// geometries, and tells how many items it offered.
int ChooseEverything(CSelectFromList& window, int* offered)
{
    if (QTreeWidget* list = window.listView()) {
        *offered = list->topLevelItemCount();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            list->topLevelItem(i)->setSelected(true);
    } else if (QListWidget* list = window.listBox()) {
        *offered = list->count();
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(true);
    }
    window.SetReadIntermediateGeometries(true);
    return CSelectFromList::Okay;
}

// Bonds of the atoms, each counted once however many of its atoms list it.
int CountBonds(const CAtomList* atoms)
{
    std::set<std::pair<const CAtom*, const CAtom*>> bonds;
    for (int i = 0; i < atoms->Count(); ++i) {
        const CAtom* atom = atoms->AtomAt(i);
        const CBondList& list = atom->GetBondList();
        for (int k = 0; k < list.CountBonds(); ++k) {
            const CAtom* partner = list.GetBond(k)->m_SecondAtom;
            bonds.insert(atom < partner ? std::make_pair(atom, partner) : std::make_pair(partner, atom));
        }
    }
    return int(bonds.size());
}

// The second engine's reader of a file by its suffix, or null.
std::unique_ptr<CConnection> NewOrlexReader(const QString& name, const CFileOpenInfo& info, bool warn)
{
    if (name.endsWith(QLatin1String(".out"), Qt::CaseInsensitive))
        return std::make_unique<CConnectionOlxOut>(name, info, warn);
    if (name.endsWith(QLatin1String(".vis"), Qt::CaseInsensitive))
        return std::make_unique<CConnectionOlxVis>(name, info, warn);
    if (name.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive))
        return std::make_unique<CConnectionOlxDat>(name, info, warn);
    if (name.endsWith(QLatin1String(".arc"), Qt::CaseInsensitive))
        return std::make_unique<CConnectionOlxArc>(name, info, warn);
    return nullptr;
}

// Reads one file; true when it was read without a failure.
bool ReadOne(const QString& argument, bool orlex)
{
    const QString path = QFileInfo(argument).absoluteFilePath();
    const int fileType = FileTypeFromName(path);
    QString readerName = QStringLiteral("null");
    int structures = 0;
    int geometries = -1;
    int atoms = 0;
    int bonds = 0;
    double energy = HUGE_VAL;
    int frequencies = 0;
    int excitedStates = 0;
    double seconds = 0.0;
    QString error = QStringLiteral("null");

    SetSelectFromListAnswerHook(
        [&geometries](CSelectFromList& window) { return ChooseEverything(window, &geometries); });
    // The open-file list reads the file as File > Open has it read.
    CConnCtrl* files = GlobalConnCtrl();
    files->SetReaderFactory([&](int type, const QString& name, const CFileOpenInfo& info, bool warn) {
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<CConnection> reader = orlex ? NewOrlexReader(name, info, warn) : nullptr;
        if (!reader)
            reader = NewConnection(type, name, info, warn);
        seconds = double(timer.nsecsElapsed()) * 1e-9;
        if (reader)
            readerName = JsonString(QLatin1String(reader->metaObject()->className()));
        return reader;
    });
    CConnection* connection = nullptr;
    // The open-file list refuses the second engine's file types: their
    // readers are made here, and their records stay with them.
    std::unique_ptr<CConnection> orlexReader;
    if (orlex && IsOrlexFileType(fileType)) {
        QElapsedTimer timer;
        timer.start();
        orlexReader = NewOrlexReader(path, CFileOpenInfo(path, fileType, ReadIntermediateGeometries), true);
        seconds = double(timer.nsecsElapsed()) * 1e-9;
        if (!orlexReader) {
            error = JsonString(QStringLiteral("Failed to load file:  unknown file type"));
        } else {
            readerName = JsonString(QLatin1String(orlexReader->metaObject()->className()));
            if (std::unique_ptr<CError> message = orlexReader->TakeResultMessage())
                error = JsonString(message->GetFullText());
            structures = orlexReader->StructureCount();
            if (CResultData* last = structures > 0 ? orlexReader->GetResultData(structures) : nullptr) {
                if (const CVibData* set = last->VibData(0))
                    frequencies = set->numModes;
                if (const CUVVisTable* table = last->UVVisData())
                    excitedStates = table->Count();
                atoms = last->atomList->Count();
                bonds = CountBonds(last->atomList.get());
            }
        }
    } else if (std::unique_ptr<CError> message = files->LoadFile(
            path, CFileOpenInfo(path, fileType, ReadIntermediateGeometries), fileType, false, &connection, false,
            true))
        error = JsonString(message->GetFullText());
    files->SetReaderFactory(nullptr);
    SetSelectFromListAnswerHook(nullptr);

    if (connection) {
        structures = connection->StructureCount();
        if (CResultData* last = structures > 0 ? connection->GetResultData(structures) : nullptr) {
            if (const CDuvarResultData* duvar = last->AsDuvarResultData())
                energy = duvar->energy;
            if (const CVibData* set = last->VibData(0))
                frequencies = set->numModes;
            if (const CUVVisTable* table = last->UVVisData())
                excitedStates = table->Count();
            // The molecule takes the record over, as the File menu's does.
            CMolGroupCtrl* groups = GlobalMolGroupCtrl();
            CMolGroup* group = groups->NewGroup();
            const CMolecule* molecule = group->NewMolecule(false, false, last);
            atoms = molecule->GetAtomList()->Count();
            bonds = CountBonds(molecule->GetAtomList());
            groups->RemoveGroup(group);
        }
        if (files->Contains(connection))
            files->CloseConnection(connection, false);
    }
    if (geometries < 0)
        geometries = structures;

    const QString line
        = QStringLiteral("{\"file\":%1,\"reader\":%2,\"structures\":%3,\"geometries\":%4,\"atoms\":%5,\"bonds\":%6,"
                         "\"energy\":%7,\"frequencies\":%8,\"excited_states\":%9,\"seconds\":%10,\"error\":%11}")
              // One pass: a "%3" in a file name must stay text.
              .arg(JsonString(path), readerName, QString::number(structures), QString::number(geometries),
                   QString::number(atoms), QString::number(bonds), JsonNumber(energy), QString::number(frequencies),
                   QString::number(excitedStates), JsonNumber(seconds), error);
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
    SetModalAnswerHook(AnswerGoingOn);
    QStringList arguments = application.arguments().mid(1);
    const bool orlex = arguments.removeAll(QStringLiteral("--orlex")) > 0;
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: velorix_readfile [--orlex] FILE...\n");
        return 2;
    }
    bool allRead = true;
    for (const QString& argument : arguments)
        allRead = ReadOne(argument, orlex) && allRead;
    return allRead ? 0 : 1;
}
