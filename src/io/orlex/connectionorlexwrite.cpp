// The second engine's input-data writer: keyword lines, title and comment
// from the molecule's job description, one coordinate block per molecule
// written (the whole group for a chain job), then the job's extra sections.
#include "io/orlex/connectionorlex.h"

#include "dialogs/setup/orlexdialogdata.h"
#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/messagebox.h"
#include "utils/text/fileutil.h"
#include "utils/text/jfile.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

const char* const OlxDatWriteSource = "CConnectionOrlex::WriteOlxDat()";
// The longest piece of the keyword line on one line of the file, which adds
// a leading blank and, when the line goes on, the continuation mark.
constexpr int OlxDatKeywordPiece = 75;
constexpr int OlxDatTitleLength = 199;
constexpr int OlxDatLabelLength = 32;

std::unique_ptr<CError> OlxDatWriteError(const QString& text)
{
    auto error = std::make_unique<CError>(text, CError::Error);
    error->SetSource(QLatin1String(OlxDatWriteSource));
    return error;
}

QString OlxDatWithoutTrailingSpace(const QString& text)
{
    int end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

// A title or comment line: no trailing white space, at most 199 characters.
QByteArray OlxDatTitleLine(const QString& text)
{
    return OlxDatWithoutTrailingSpace(text).left(OlxDatTitleLength).toLatin1();
}

// The element symbol and, when the isotopologue has a stored mass, its mass
// text glued to it ("C13", "C13.0034"), as the reader splits it again.
QByteArray OlxDatAtomLabel(const CAtom* atom, int isotopologue)
{
    char symbol[4] = { 0, 0, 0, 0 };
    std::strncpy(symbol, CConnection::WrittenElementSymbol(atom), 3);
    QByteArray label(symbol);
    if (atom->massData.HasMass(isotopologue))
        label += atom->massData.MassText(isotopologue, 2, false).toLatin1();
    return label.left(OlxDatLabelLength);
}

double OlxDatValue(double value)
{
    return value == HUGE_VAL || !std::isfinite(value) ? 0.0 : value;
}

void OlxDatWriteAtom(JFile& file, CAtom* atom, int isotopologue, bool cartesian)
{
    const QByteArray label = OlxDatAtomLabel(atom, isotopologue);
    const int flags[3] = { atom->GetOptFlag(0), atom->GetOptFlag(1), atom->GetOptFlag(2) };
    if (cartesian) {
        const double* xyz = atom->Position();
        file.Printf(" %-11s %11.6f %2d %11.6f %2d %11.6f %2d\n", label.constData(), OlxDatValue(xyz[0]), flags[0],
                    OlxDatValue(xyz[1]), flags[1], OlxDatValue(xyz[2]), flags[2]);
        return;
    }
    // Every value measured from the positions; a value without all its
    // reference atoms is 0, whatever kind of row the atom has.
    const CInternalCoord& row = atom->GetInternalCoord();
    const auto tag = [](const CAtom* reference) { return reference ? reference->Tag() : 0; };
    file.Printf(" %-11s %11.6f %2d %11.6f %2d %11.6f %2d %4d %4d %4d\n", label.constData(),
                OlxDatValue(row.MeasuredValue(0)), flags[0], OlxDatValue(row.MeasuredValue(1)), flags[1],
                OlxDatValue(row.MeasuredValue(2)), flags[2], tag(row.m_NA), tag(row.m_NB), tag(row.m_NC));
}

void OlxDatWriteTerminator(JFile& file, bool cartesian)
{
    if (cartesian)
        file.Printf(" %-11s %11.6f %2d %11.6f %2d %11.6f %2d\n", "0", 0.0, 0, 0.0, 0, 0.0, 0);
    else
        file.Printf(" %-11s %11.6f %2d %11.6f %2d %11.6f %2d %4d %4d %4d\n", "0", 0.0, 0, 0.0, 0, 0.0, 0, 0, 0, 0);
}

} // namespace

bool CConnectionOrlex::OrlexKeywordLines(const QString& keywords, QStringList* lines)
{
    lines->clear();
    const QString text = OlxDatWithoutTrailingSpace(keywords);
    int start = 0;
    while (text.size() - start >= OlxDatKeywordPiece) {
        // The piece ends after its last blank; a blank at its very start
        // would leave an empty piece.
        int blank = -1;
        for (int k = OlxDatKeywordPiece - 1; k >= 1; --k) {
            if (text.at(start + k) == QLatin1Char(' ')) {
                blank = k;
                break;
            }
        }
        if (blank < 0)
            return false;
        *lines << QLatin1Char(' ') + text.mid(start, blank + 1) + QLatin1Char('+');
        start += blank + 1;
    }
    *lines << QLatin1Char(' ') + OlxDatWithoutTrailingSpace(text.mid(start));
    return true;
}

std::unique_ptr<CError> CConnectionOrlex::WriteOlxDat(const QString& path, bool cartesian, CMolecule* molecule,
                                                      bool checkJob, int isotopologue)
{
    const QString name = WIN32::GetShortPathName(path, false, false);
    const QString invalidJob = QStringLiteral("Cannot write requested Orlex input file:  Invalid Job.");
    // Only a molecule bound to a setup manager has a job description.
    COrlexDialogData* job = molecule ? molecule->GetOrlexDialogData() : nullptr;
    if (!job)
        return OlxDatWriteError(invalidJob);
    QString keywords;
    QString title;
    QString comment;
    job->GetJobText(&keywords, &title, &comment, nullptr, nullptr);

    // The file is written aside and replaces the named one only when whole.
    QSaveFile target(name);
    QTemporaryDir scratch;
    JFile file(scratch.filePath(QStringLiteral("input")));
    if (name.isEmpty() || !scratch.isValid() || !target.open(QIODevice::WriteOnly)
        || !file.open(QIODevice::WriteOnly))
        return OlxDatWriteError(QStringLiteral("Cannot open file for writing Orlex input data:\n\n") + name);

    if (checkJob && !job->ValidateJobType(false))
        return OlxDatWriteError(invalidJob);

    std::vector<CMolecule*> molecules{ molecule };
    if (job->m_jobType == 8) {
        CMolGroup* group = molecule->Group();
        const int count = group ? group->MoleculeCount() : 0;
        // A molecule whose internal coordinates cannot be built sets the
        // Cartesian flag for the whole chain.
        if (count < 2 || !group->CheckGeometries(count, &cartesian, nullptr))
            return OlxDatWriteError(
                QStringLiteral("Invalid molecule group for Chain.\nMinimum of two geometries required."));
        molecules.clear();
        for (int i = 0; i < count; ++i)
            molecules.push_back(group->MoleculeAt(i));
    }
    if (molecule->GetAtomList()->Count() == 0)
        return OlxDatWriteError(QStringLiteral("Cannot write requested Orlex input file:  no atoms."));

    QStringList keywordLines;
    if (!OrlexKeywordLines(keywords, &keywordLines))
        return OlxDatWriteError(QStringLiteral("Error writing keywords"));
    for (const QString& line : keywordLines)
        file.WriteLine(line);
    for (const QByteArray& line : { OlxDatTitleLine(title), OlxDatTitleLine(comment) }) {
        file.writeBlock(line.constData(), line.size());
        file.NewLine();
    }

    for (CMolecule* written : molecules) {
        CAtomList* list = written->GetAtomList();
        if (list->Count() == 0)
            return OlxDatWriteError(QStringLiteral("Cannot write requested Orlex input file:  no atoms."));
        list->PrepareInternalCoordinates(true);
        bool writeCartesian = cartesian;
        if (!writeCartesian) {
            if (std::unique_ptr<CError> failure = list->UpdateInternalCoordinateData(false, 0, -1, 180.0, false)) {
                report_warning_mb(QStringLiteral("Writing Orlex input file"),
                                  failure->GetFullText()
                                      + QStringLiteral("\nWriting Cartesian instead of internal coordinates"),
                                  1);
                writeCartesian = true;
            }
        }
        list->ClearUndefinedOptFlags();
        for (int i = 0; i < list->Count(); ++i)
            OlxDatWriteAtom(file, list->AtomAt(i), isotopologue, writeCartesian);
        OlxDatWriteTerminator(file, writeCartesian);
    }
    COrlexDialogData* first = molecules.front()->GetOrlexDialogData();
    (first ? first : job)->WriteExtraSections(file);

    file.close();
    QFile written(scratch.filePath(QStringLiteral("input")));
    if (!written.open(QIODevice::ReadOnly))
        return OlxDatWriteError(QStringLiteral("Cannot open file for writing Orlex input data:\n\n") + name);
    const QByteArray bytes = written.readAll();
    if (target.write(bytes) != bytes.size() || !CommitSaveFile(target))
        return OlxDatWriteError(QStringLiteral("Cannot open file for writing Orlex input data:\n\n") + name);
    return nullptr;
}
