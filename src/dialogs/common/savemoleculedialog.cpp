/*
 * Remembers the save choices between runs and turns the chosen name, "Save &as:" position and
 * filter into a file type and a final name. Callers set the initial file and type, call Exec, and
 * read FileName and FileType once it returns true. Exec copies the hook's answers back into the
 * members; a cancelled run leaves the former ones, chosen name included, so its return value must
 * be checked.
 */
#include "dialogs/common/savemoleculedialog.h"

#include "dialogs/common/filedialogsupport.h"
#include "dialogs/common/savefilehook.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/app/gapp.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Rows of SaveFilters, counted from 0. The hook counts from 1, so PDBFilter (3) is passed to it as
// 4 and comes back as 4.
enum SaveFilterIndex { InputFilter = 0, MDLFilter = 1, Mol2Filter = 2, PDBFilter = 3, AllFilesFilter = 4 };

const FileFilter SaveFilters[] = {
    {"Korvane Input Files (*.kjf *.com)", "*.kjf;*.com"},
    {"MDL Files (*.mol *.rxn *.sdf)", "*.mol;*.rxn;*.sdf"},
    {"Sybyl Mol2 Files (*.mol2 *.ml2)", "*.mol2;*.ml2"},
    {"PDB Files (*.pdb *.pdb1)", "*.pdb;*.pdb1"},
    {"All Files (*.*)", "*.*"},
};

// The type each "Save &as:" position forces; 0 for "Auto".
const int SaveAsTypes[] = {0, 5, 19, 20, 11};

// Without an extension the filter decides; "*.mol2;*.ml2" is tried before
// "*.mol", which it contains.
struct PatternType
{
    // Searched for as plain text inside the filter's pattern, not applied as a wildcard, so a
    // changed pattern in SaveFilters must still contain its entry here.
    const char* pattern;
    int fileType;
};
const PatternType PatternTypes[] = {
    {"*.kjf;*.com", 5}, {"*.mol2;*.ml2", 20}, {"*.pdb;*.pdb1", 11}, {"*.mol", 19},
};

} // namespace

CSaveMoleculeDialog::CSaveMoleculeDialog()
{
    BuildFilters();
}

void CSaveMoleculeDialog::SetInitialFile(const QString& name)
{
    m_initialFile = name;
}

// With 0 the type of the last save stays and picks the filter again. That type can itself be 0,
// which selects the input filter; a type without a filter of its own gets "All Files".
void CSaveMoleculeDialog::SetFileType(int fileType)
{
    if (fileType != 0)
        m_fileType = fileType;
    switch (m_fileType) {
    case 0:
    case 5:
        m_filterIndex = InputFilter;
        break;
    case 19:
        m_filterIndex = MDLFilter;
        break;
    case 20:
        m_filterIndex = Mol2Filter;
        break;
    case 11:
        m_filterIndex = PDBFilter;
        break;
    default:
        m_filterIndex = AllFilesFilter;
        break;
    }
    m_currentPattern = m_descriptions.value(m_filterIndex);
}

void CSaveMoleculeDialog::BuildFilters()
{
    // A second pass would append the filters to both lists again; Exec calls this each time.
    if (m_built)
        return;
    for (const FileFilter& filter : SaveFilters) {
        m_descriptions << QLatin1String(filter.description);
        m_filterPairs << QLatin1String(filter.description) << QLatin1String(filter.pattern);
    }
    m_filterString = JoinFilterPairs(m_filterPairs);
    m_built = true;
    // Needs the descriptions filled above, as it looks one up by filter index.
    SetFileType(m_fileType);
    SetInitialFile(m_initialFile);
}

bool CSaveMoleculeDialog::Exec(bool newGroupEnabled, const QString& caption)
{
    BuildFilters();
    CheckCurrentDirectory(true, false);

    QString directory = QDir::currentPath();
    const QFileInfo initial(m_initialFile);
    if (!m_initialFile.isEmpty() && initial.exists()) {
        const QString fileDirectory = initial.absolutePath();
        // An existing initial file opens the dialog in its own directory, unless that is one of
        // the program's temporary directories; then the current directory stays.
        if (!GApp::IsAppTempDir(fileDirectory) && !GApp::IsTempJobDir(fileDirectory))
            directory = fileDirectory;
    }
    const QString name = m_initialFile.isEmpty() ? QString() : initial.fileName();

    QString title = caption;
    if (CGraphicView* view = GlobalViewCtrl()->ActiveView())
        title.prepend(view->CaptionPrefix());

    CSaveFileHook hook;
    const QString chosen =
        hook.GetSaveFileName(title, m_filterString, m_filterIndex + 1, name, directory, m_writeCartesians,
                             m_appendExtraInput, m_newMoleculeGroup, m_extraInputAvailable, newGroupEnabled);
    if (chosen.isEmpty())
        return false;

    m_chosenName = chosen;
    m_saveAs = hook.SaveAsPosition();
    // An index of 0 means that no given filter was matched, so the previous filter is kept.
    if (hook.FilterIndex() >= 1)
        m_filterIndex = hook.FilterIndex() - 1;
    m_currentPattern = hook.ReportedPattern();
    if (m_currentPattern.isEmpty())
        m_currentPattern = m_filterPairs.value(2 * m_filterIndex + 1);
    m_writeCartesians = hook.WriteCartesians();
    m_appendExtraInput = hook.AppendExtraInput();
    m_newMoleculeGroup = hook.NewMoleculeGroup();
    // Comes last because FileType reads the name, position and pattern stored above.
    m_fileType = FileType();
    return true;
}

// The first source that applies wins: a forced "Save &as:" position, then the name's extension,
// then the filter. With PDB forced, "a.mol" gives 11; with "Auto", "a" under the MDL filter gives
// 19 and under "*.*" gives 0.
int CSaveMoleculeDialog::FileType() const
{
    if (m_chosenName.isEmpty())
        return 0;
    if (m_saveAs > 0 && m_saveAs < int(sizeof(SaveAsTypes) / sizeof(SaveAsTypes[0])))
        return SaveAsTypes[m_saveAs];
    if (HasExtension(m_chosenName))
        return FileTypeFromName(m_chosenName);
    for (const PatternType& entry : PatternTypes)
        if (m_currentPattern.contains(QLatin1String(entry.pattern)))
            return entry.fileType;
    return 0;
}

// A typed extension is kept even when "Save &as:" forces another type: "a.mol" saved as PDB stays
// "a.mol".
QString CSaveMoleculeDialog::FileName() const
{
    QString name = m_chosenName;
    if (name.isEmpty() || HasExtension(name))
        return name;
    const int type = FileType();
    if (type == 5)
        name += QStringLiteral(".kjf");
    else
        ChangeFileExtensionByType(name, type);
    return name;
}

// The static instance owns itself, so callers must not delete the pointer.
CSaveMoleculeDialog* GlobalSaveMoleculeDialog()
{
    static CSaveMoleculeDialog instance;
    return &instance;
}
