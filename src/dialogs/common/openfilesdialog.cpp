/*
 * Keeps the state of File > Open between uses and runs a fresh COpenFilesHook for each Exec. Exec
 * picks the starting filter, target, name and directory, shows the hook and, if files were chosen,
 * copies its answers back into the members. The caller then asks SelectedFiles for the final
 * names, which FileType helps to complete from the "Open as" position or the filter pattern.
 * SelectedFiles also sets LastOpenedFileType, which decides the filter the next Exec starts with.
 */
#include "dialogs/common/openfilesdialog.h"

#include "dialogs/common/filedialogsupport.h"
#include "dialogs/common/openfileshook.h"
#include "graphics/windows/viewctrl.h"
#include "main/app/appregistry.h"
#include "main/app/gapp.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"

#include <QDir>
#include <QFileInfo>

int LastOpenedFileType = 5;

namespace {

struct OpenFilter
{
    FileFilter filter;
    int fileType; // the type that preselects it; 0 for the last one
};

// "All Files" must stay last: the searches below stop one short of the end and treat that entry as
// the fallback.
const OpenFilter OpenFilters[] = {
    {{"Korvane Input Files (*.kjf *.com)", "*.kjf;*.com"}, 5},
    {{"Korvane Output Files (*.out *.log)", "*.out;*.log"}, 6},
    {{"Korvane Formatted Checkpoint Files (*.fch*)", "*.fch*"}, 8},
    {{"Korvane Checkpoint Files (*.chk)", "*.chk"}, 7},
    {{"Cube Files (*.cub*)", "*.cub*"}, 9},
    {{"PDB Files (*.pdb *.pdb1)", "*.pdb;*.pdb1"}, 11},
    {{"MDL Files (*.mol *.rxn *.sdf)", "*.mol;*.rxn;*.sdf"}, 19},
    {{"Sybyl Mol2 Files (*.mol2 *.ml2)", "*.mol2;*.ml2"}, 20},
    {{"Crystallographic Information Files (*.cif)", "*.cif"}, 21},
    {{"All Files (*.*)", "*.*"}, 0},
};
constexpr int OpenFilterCount = int(sizeof(OpenFilters) / sizeof(OpenFilters[0]));

// The type each "Open &as:" position forces; 0 for "Auto".
const int OpenAsTypes[] = {0, 5, 6, 8, 7, 9, 11, 19, 20, 21};

// LoadOptions and SaveOptions share this group and value name; both must use the same pair for the
// flags to survive a restart.
const QString OptionsGroup = QStringLiteral("General Preferences");
const QString OptionsValue = QStringLiteral("File Open Options");

bool IsTemporaryDirectory(const QString& directory)
{
    return GApp::IsAppTempDir(directory) || GApp::IsTempJobDir(directory);
}

// The first of name + each extension that exists, else the name itself.
QString FirstExisting(const QString& name, std::initializer_list<const char*> extensions)
{
    for (const char* extension : extensions) {
        const QString candidate = name + QLatin1String(extension);
        if (FileExists(candidate))
            return candidate;
    }
    return name;
}

} // namespace

COpenFilesDialog::COpenFilesDialog()
{
    BuildFilters(true);
    SetInitialFile(m_initialFile);
}

void COpenFilesDialog::SetInitialFile(const QString& name)
{
    m_initialFile = !name.isEmpty() && FileExists(name) ? name : QString();
}

void COpenFilesDialog::BuildFilters(bool all)
{
    if (all) {
        m_descriptions.clear();
        m_filterPairs.clear();
        for (const OpenFilter& entry : OpenFilters) {
            m_descriptions << QLatin1String(entry.filter.description);
            m_filterPairs << QLatin1String(entry.filter.description) << QLatin1String(entry.filter.pattern);
        }
        m_filterString = JoinFilterPairs(m_filterPairs);
        m_built = true;
        return;
    }
    // Starts from "All Files" and looks for a better match: type 8 selects index 2, while type 0
    // or a type without a filter stays at index 9.
    m_filterIndex = OpenFilterCount - 1;
    for (int i = 0; i < OpenFilterCount - 1; ++i)
        if (OpenFilters[i].fileType == LastOpenedFileType)
            m_filterIndex = i;
    m_currentPattern = m_descriptions.value(m_filterIndex);
}

void COpenFilesDialog::LoadOptions()
{
    // A missing or non-numeric setting leaves the current flags and checkbox state as they are.
    QString text;
    if (!GlobalAppRegistry()->ReadGroupString(OptionsGroup, OptionsValue, text))
        return;
    bool ok = false;
    const int flags = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return;
    m_openInfo.SetFlags(flags);
    // Bit 0x1 of the flags mirrors the intermediate-geometries checkbox.
    m_readIntermediate = flags & 0x1;
}

void COpenFilesDialog::SaveOptions()
{
    // Bit 0x200 is the user's wish to remember the options. The flags are written in decimal, as
    // LoadOptions reads them: 0x201 is stored as "513".
    if (m_openInfo.Flags() & 0x200)
        GlobalAppRegistry()->WriteGroupString(OptionsGroup, OptionsValue, QString::number(m_openInfo.Flags()));
}

bool COpenFilesDialog::Exec()
{
    if (!m_built) {
        BuildFilters(true);
        SetInitialFile(m_initialFile);
    }
    BuildFilters(false);

    // Indexed by LoadTarget. The two targets that need an active molecule start as false;
    // appending also requires that its results are not showing and that it is not being modified.
    bool offered[5] = {true, true, false, false, true};
    CViewCtrl* views = GlobalViewCtrl();
    if (CMolecule* active = views->ActiveMolecule()) {
        offered[AddToActiveMoleculeGroup] = true;
        offered[AppendToActiveMolecule] = !views->ResultsShowing(active) && !active->IsModifying();
    }
    // A target remembered from an earlier run may no longer be offered, so it falls back to the
    // nearest choice that creates something new.
    if (m_target == AppendToActiveMolecule && !offered[AppendToActiveMolecule])
        m_target = SingleMoleculeForAllFiles;
    if (m_target == AddToActiveMoleculeGroup && !offered[AddToActiveMoleculeGroup])
        m_target = SeparateGroupForEachFile;

    CheckCurrentDirectory(true, false);
    QString name;
    QString directory = QDir::currentPath();
    if (!m_initialFile.isEmpty() && FileExists(m_initialFile)) {
        const QFileInfo initial(m_initialFile);
        name = initial.fileName();
        ChangeFileExtension(name, QString());
        // A file in a temporary directory still supplies the proposed name, but the dialog opens
        // in the current directory instead.
        if (!IsTemporaryDirectory(initial.absolutePath()))
            directory = initial.absolutePath();
    }

    LoadOptions();

    COpenFilesHook hook;
    hook.SetOpenInfo(m_openInfo);
    m_selectedFiles.clear();
    // The hook counts filters from 1, hence the + 1 here and the - 1 when the index comes back.
    const QStringList files = hook.GetOpenFileNames(QObject::tr("Open Files"), m_filterString, m_filterIndex + 1,
                                                    name, directory, m_target, m_readIntermediate, offered);
    for (const QString& file : files)
        m_selectedFiles << QDir::cleanPath(file);
    // After a cancel the selection is empty, and target, "Open as" position and pattern are not
    // taken from the hook.
    if (m_selectedFiles.isEmpty())
        return false;

    m_target = hook.TargetCode();
    m_readIntermediate = hook.ReadIntermediate();
    m_openAs = hook.OpenAsPosition();
    if (hook.FilterIndex() >= 1)
        m_filterIndex = hook.FilterIndex() - 1;
    m_currentPattern = hook.ReportedPattern();
    // The pairs alternate description and pattern, so filter 3 has its pattern at element 7,
    // "*.chk".
    if (m_currentPattern.isEmpty())
        m_currentPattern = m_filterPairs.value(2 * m_filterIndex + 1);
    CFileOpenInfo info = hook.OpenInfo();
    // The checkbox has the last word on bit 0x1, whatever the options dialog returned; the other
    // bits are kept.
    info.SetFlags(m_readIntermediate ? info.Flags() | 0x1 : info.Flags() & ~0x1);
    m_openInfo = info;
    return true;
}

int COpenFilesDialog::FileType() const
{
    // Position 3 forces type 8 and position 4 type 7. Position 0, "Auto", falls through to the
    // filter pattern.
    if (m_openAs > 0 && m_openAs < int(sizeof(OpenAsTypes) / sizeof(OpenAsTypes[0])))
        return OpenAsTypes[m_openAs];
    for (int i = 0; i < OpenFilterCount - 1; ++i)
        if (m_currentPattern == QLatin1String(OpenFilters[i].filter.pattern))
            return OpenFilters[i].fileType;
    return 0;
}

QStringList COpenFilesDialog::SelectedFiles()
{
    QStringList completed;
    for (QString file : m_selectedFiles) {
        // A name with an extension is typed by that extension, regardless of filter or "Open as".
        if (HasExtension(file)) {
            LastOpenedFileType = FileTypeFromName(file);
            completed << file;
            continue;
        }
        const int type = FileType();
        // With type 5, "abc" becomes abc.kjf if that exists, else abc.com if that exists, else
        // stays "abc".
        if (type == 5)
            file = FirstExisting(file, {".kjf", ".com"});
        else if (type == 6)
            file = FirstExisting(file, {".out", ".log"});
        else if (type == 8)
            file = FirstExisting(file, {".fch", ".fchk"});
        else
            ChangeFileExtensionByType(file, type);
        LastOpenedFileType = type;
        completed << file;
    }
    // The completed names replace the chosen ones. With several files, LastOpenedFileType ends up
    // as the type of the last.
    m_selectedFiles = completed;
    return completed;
}

COpenFilesDialog* GlobalOpenFilesDialog()
{
    static COpenFilesDialog instance;
    return &instance;
}
