// Reading a PDB file: the first pass counts the models and their atom lines,
// the user chooses the models of a multi-model file, and each chosen model
// is read in a pass of its own (connectionpdbmodel.cpp).
#include "io/formats/connectionpdb.h"

#include "dialogs/common/selectfromlist.h"
#include "io/results/resultdata.h"
#include "main/app/isotopes.h"
#include "rbuilder/pdb/pdbresiduetypes.h"

#include <QApplication>
#include <QByteArray>
#include <QProgressDialog>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

const char* const ParseSource = "CConnectionPDB_V2::Parse_PDB()";

// Matches the word anywhere in the first six characters, so HETA finds HETATM and an indented
// keyword still counts. The seventh byte of head stays zero and ends the string even when all six
// are filled.
bool HeadContains(const char* line, const char* word)
{
    char head[7] = {};
    for (int i = 0; i < 6 && line[i]; ++i)
        head[i] = line[i];
    return std::strstr(head, word) != nullptr;
}

// The cast matters because isalpha is undefined for negative values, which bytes above 127 give
// where char is signed.
bool IsLetter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// Returns 0 for no element. A result of 110 is accepted only when the whole text is "du" in either
// case.
int PdbElementOf(const QString& symbol)
{
    if (symbol.isEmpty())
        return 0;
    const int element = AtomicNumberFromSymbol(symbol);
    // A text that merely starts like the dummy's name is no element here.
    return element == 110 && symbol.compare(QLatin1String("du"), Qt::CaseInsensitive) != 0 ? 0 : element;
}

} // namespace

CConnectionPDB_V2::CConnectionPDB_V2(const QString& path, const CFileOpenInfo& request, bool warnUnfinished)
    : CConnection(path, request, warnUnfinished)
{
    m_FileType = FileTypeCode;
    // A virtual call inside a constructor runs this class's own version, so the file type must
    // already be set and the read is finished when construction ends.
    ReadFile();
}

CConnectionPDB_V2::~CConnectionPDB_V2()
{
    delete m_Progress;
}

CError* CConnectionPDB_V2::ReadFile()
{
    CError* error = OpenFile();
    // Only severity Error stops the read. After any other result the parse goes on, and error then
    // carries what Parse_PDB returns.
    if (!error || error->Severity() != CError::Error) {
        m_RecordCount = 0;
        m_StructureCount = 0;
        error = Parse_PDB();
        if (!error || error->Severity() != CError::Error) {
            if (CError* processed = ProcessResults(false))
                error = processed;
            GetResultData(1);
        }
    }
    // Both outcomes come through here, so the file is closed and the progress window removed after
    // a failure too. Clearing the pointer keeps the destructor from deleting the window twice.
    CloseFile();
    delete m_Progress;
    m_Progress = nullptr;
    if (error)
        error->SetSource(QStringLiteral("CConnectionPDB_V2::ReadFile()"));
    return error;
}

// Keeps the window painted on big files. The modal progress window keeps
// every other command away while the reader is half way.
void CConnectionPDB_V2::ProcessEvents(int lineNumber)
{
    if (lineNumber % 100 != 0)
        return;
    // Widgets need a QApplication; without one, as in a console run, the read goes on with no
    // window.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (!m_Progress) {
        // The null button text leaves out the cancel button, and the range 0 to 0 shows a busy
        // bar, as the number of lines is not known beforehand.
        auto* progress = new QProgressDialog(QStringLiteral("Reading PDB File"), QString(), 0, 0);
        progress->setWindowModality(Qt::ApplicationModal);
        progress->setMinimumDuration(1000);
        progress->setValue(0);
        m_Progress = progress;
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Tries the element field first, then the first two characters of the atom name, and returns 0
// when neither gives an element. The residue name settles two-letter names that could be an
// element or a letter plus a position mark.
int CConnectionPDB_V2::ElementOfAtomLine(const char* elementField, const char* atomName, const QString& residueName)
{
    // Testing the first character before taking the second avoids reading past the end of an empty
    // field.
    char e[3] = { elementField[0], elementField[0] ? elementField[1] : '\0', '\0' };
    char n[3] = { atomName[0], atomName[0] ? atomName[1] : '\0', '\0' };
    if (!IsLetter(n[0]))
        n[0] = ' ';
    if (e[0] && !IsLetter(e[0]))
        e[0] = ' ';
    QString name;
    // With a digit in front already blanked, "1H" becomes " H" and is trimmed to "H" below, while
    // "C1" keeps only "C".
    if (IsLetter(n[0]) || IsLetter(n[1]))
        name = IsLetter(n[1]) ? QString::fromLatin1(n, 2) : QString(QLatin1Char(n[0]));
    QString element = QString::fromLatin1(e);
    // The field counts only when its second column holds a letter: " C" is used, but "C " is
    // cleared and the atom name decides.
    if (!element.isEmpty() && (element.size() < 2 || !IsLetter(e[1])))
        element.clear();
    name = name.trimmed();
    element = element.trimmed();
    if (const int fromField = PdbElementOf(element))
        return fromField;
    if (name.isEmpty())
        return 0;
    // A blank moved out of the front leaves the letter; a trailing non-letter
    // goes.
    if (!name[0].isLetter())
        name.remove(0, 1);
    if (name.size() > 1 && !name[1].isLetter())
        name.truncate(1);
    int found = PdbElementOf(name);
    // In a standard residue "CA" means the alpha carbon, not calcium, so a two-letter match is
    // looked up again by its first letter alone.
    if (found && name.size() == 2 && IsStandardResidueName(residueName.left(3)))
        found = PdbElementOf(name.left(1));
    // When the pair is no element, the first letter is tried and then the second: "HB" fails as a
    // pair and gives hydrogen through "H".
    if (!found && !name.isEmpty()) {
        found = PdbElementOf(name.left(1));
        if (!found && name.size() == 2)
            found = PdbElementOf(name.mid(1, 1));
    }
    return found;
}

// Makes one pass over the file, adding a Model for each numbered MODEL line and storing its atom
// count at the matching ENDMDL. Nested, unmatched or unclosed models end in a fatal message.
CError* CConnectionPDB_V2::CountModels(std::vector<Model>& models, bool& hasModelLines)
{
    static const QString inconsistent = QStringLiteral("Reading PDB File\nBad MODEL/ENDMDL records in PDB file.");
    hasModelLines = false;
    int started = 0;
    int ended = 0;
    int atoms = 0;
    char line[LineBufferSize];
    bool atEnd = false;
    int lineNumber = 0;
    Rewind();
    while (ReadLine(LineBufferSize, line, &atEnd)) {
        ProcessEvents(++lineNumber);
        char head[7];
        int serial = 0;
        // Atom and MODEL lines count only if a number follows the first six characters. The %6c
        // conversion adds no terminating zero, so head must not be used as a string; the tests
        // below look at line instead.
        if (std::sscanf(line, "%6c%5d", head, &serial) == 2) {
            // At least 50 characters are required, enough to reach into the z coordinate, which
            // starts in column 47.
            if (std::strlen(line) > 49 && (HeadContains(line, "ATOM") || HeadContains(line, "HETA"))) {
                ++atoms;
            } else if (HeadContains(line, "MODEL")) {
                if (started != ended)
                    return GenFatalMessage(inconsistent, true);
                ++started;
                hasModelLines = true;
                Model model;
                model.name = QString::fromLatin1(line).trimmed();
                models.push_back(model);
            }
        }
        // Stands outside the number test because an ENDMDL line carries no serial number.
        if (HeadContains(line, "ENDMDL")) {
            if (ended + 1 > started)
                return GenFatalMessage(inconsistent, true);
            // The check above guarantees exactly one open model, so ended is the index of the last
            // entry: at the second ENDMDL started is 2, ended is 1 and models[1] gets the count.
            models[std::size_t(ended)].atomCount = atoms;
            ++ended;
            atoms = 0;
        }
    }
    if (started != ended)
        return GenFatalMessage(inconsistent, true);
    // Without MODEL lines the whole file is one model. An ENDMDL would already have failed above,
    // so atoms still holds the count of the entire file.
    if (!hasModelLines) {
        Model model;
        model.name = QStringLiteral("Model 1");
        model.atomCount = atoms;
        models.push_back(model);
    }
    return nullptr;
}

CError* CConnectionPDB_V2::ChooseModels(const std::vector<Model>& models, std::vector<int>& chosen)
{
    // The names keep the order of models, because the caller uses the selected positions as
    // indices into that vector.
    QStringList names;
    for (const Model& model : models)
        names.append(model.name);
    const QString prompt = QStringLiteral("The PDB File:  \"") + FileName(true)
                           + QStringLiteral("\" contains %1 models.\n\nPlease specify which models you would like "
                                            "to load.")
                                 .arg(models.size());
    CSelectFromList window(true, QStringLiteral("Reading PDB File"), prompt, names, QStringLiteral("model"), false);
    window.SetTargetIndex(1);
    if (!window.exec())
        return GenCancelMessage(QStringLiteral("Reading PDB File\nMultiple models in PDB file:  User canceled load."));
    chosen = window.GetSelectedIndices();
    if (chosen.empty())
        return GenCancelMessage(QStringLiteral("Reading PDB File\nMultiple models in PDB file.  User selected none."));
    // Set only after both cancel checks, so a cancelled choice leaves the load target as it was.
    SetLoadTarget(window.GetTargetIndex());
    return nullptr;
}

CError* CConnectionPDB_V2::Parse_PDB()
{
    std::vector<Model> models;
    bool hasModelLines = false;
    CError* error = CountModels(models, hasModelLines);
    std::vector<int> chosen;
    if (!error) {
        if (hasModelLines)
            error = ChooseModels(models, chosen);
        else
            chosen.push_back(0);
    }
    if (!error) {
        // Sorting puts the records in file order whatever order the selection came in: indices 3
        // and 1 become 1 and 3, so record 1 gets the second model and record 2 the fourth.
        std::sort(chosen.begin(), chosen.end());
        m_RecordCount = m_StructureCount = int(chosen.size());
        error = AllocateResultData();
    }
    // Stops at the first model that fails. Indices in chosen start at 0, while the model number
    // and the record number passed on start at 1.
    for (std::size_t k = 0; !error && k < chosen.size(); ++k) {
        const int index = chosen[k];
        error = ReadModel(models[std::size_t(index)], index + 1, hasModelLines, models.size() > 1,
                          GetResultData(int(k) + 1));
    }
    if (error)
        error->SetSource(QLatin1String(ParseSource));
    return error;
}
