// The preferences' own values in the settings groups "General Preferences"
// and "Job Preferences"; a value equal to its default is deleted rather than
// written.

#include "dialogs/preferences/prefdata.h"

#include "dialogs/builder/builderdata.h"
#include "dialogs/builder/cleandata.h"
#include "dialogs/plots/viewvibdata.h"
#include "dialogs/preferences/chargedata.h"
#include "dialogs/setup/kddmanager.h"
#include "graphics/surfaces/graphicdefs.h"
#include "graphics/view/displaydata.h"
#include "main/app/appregistry.h"
#include "utils/core/desktopdata.h"

namespace {

const QString GeneralGroup = QStringLiteral("General Preferences");
const QString JobGroup = QStringLiteral("Job Preferences");

// One value of "General Preferences"; exactly one member pointer is set.
struct GeneralField
{
    // Part of the stored format: if a key is respelled, the value saved under the old spelling is
    // no longer found. Plain Latin-1 text, converted at each use.
    const char* key;
    // Null means the field is of another type. The load and save loops test integer, then flag,
    // and take whatever is left as text, so an entry with no pointer set would be used through a
    // null text pointer.
    int CPrefRecord::*integer;
    bool CPrefRecord::*flag;
    QString CPrefRecord::*text;
};

GeneralField GeneralInt(const char* key, int CPrefRecord::*m) { return { key, m, nullptr, nullptr }; }
GeneralField GeneralFlag(const char* key, bool CPrefRecord::*m) { return { key, nullptr, m, nullptr }; }
GeneralField GeneralText(const char* key, QString CPrefRecord::*m) { return { key, nullptr, nullptr, m }; }

// In the order of reading and writing.
const GeneralField GeneralFields[] = {
    GeneralInt("Image Capture - Object Quality", &CPrefRecord::m_ImageCaptureQuality),
    GeneralInt("Image Capture - Resolution", &CPrefRecord::m_ImageCaptureResolution),
    GeneralFlag("Image Capture - Use White Background", &CPrefRecord::m_ImageCaptureWhiteBackground),
    GeneralFlag("Image Capture - Use Generic Pixel Format", &CPrefRecord::m_ImageCaptureGenericPixelFormat),
    GeneralFlag("Image Capture - Use Gray Scale", &CPrefRecord::m_ImageCaptureGrayScale),
    GeneralFlag("Image Capture - Use Pixel Buffer", &CPrefRecord::m_ImageCapturePixelBuffer),
    GeneralInt("Printer Capture - Object Quality", &CPrefRecord::m_PrinterCaptureQuality),
    GeneralFlag("Printer Capture - Auto Resolution", &CPrefRecord::m_PrinterCaptureAutoResolution),
    GeneralInt("Printer Capture - Max Resolution", &CPrefRecord::m_PrinterCaptureMaxResolution),
    GeneralInt("Printer Capture - Resolution", &CPrefRecord::m_PrinterCaptureResolution),
    GeneralFlag("Printer Capture - Use White Background", &CPrefRecord::m_PrinterCaptureWhiteBackground),
    GeneralFlag("Printer Capture - Use Generic Pixel Format", &CPrefRecord::m_PrinterCaptureGenericPixelFormat),
    GeneralFlag("Printer Capture - Use Gray Scale", &CPrefRecord::m_PrinterCaptureGrayScale),
    GeneralFlag("Printer Capture - Use Pixel Buffer", &CPrefRecord::m_PrinterCapturePixelBuffer),
    GeneralInt("Movie Capture - Object Quality", &CPrefRecord::m_MovieCaptureQuality),
    GeneralInt("Movie Capture - Resolution", &CPrefRecord::m_MovieCaptureResolution),
    GeneralFlag("Movie Capture - Use White Background", &CPrefRecord::m_MovieCaptureWhiteBackground),
    GeneralFlag("Movie Capture - Use Generic Pixel Format", &CPrefRecord::m_MovieCaptureGenericPixelFormat),
    GeneralFlag("Movie Capture - Use Gray Scale", &CPrefRecord::m_MovieCaptureGrayScale),
    GeneralFlag("Movie Capture - Use Pixel Buffer", &CPrefRecord::m_MovieCapturePixelBuffer),
    GeneralInt("View Location - X", &CPrefRecord::m_ViewX),
    GeneralInt("View Location - Y", &CPrefRecord::m_ViewY),
    GeneralInt("View Width", &CPrefRecord::m_ViewWidth),
    GeneralInt("View Height", &CPrefRecord::m_ViewHeight),
    GeneralInt("Application Location - X", &CPrefRecord::m_AppX),
    GeneralInt("Application Location - Y", &CPrefRecord::m_AppY),
    GeneralInt("Application Width", &CPrefRecord::m_AppWidth),
    GeneralInt("Application Height", &CPrefRecord::m_AppHeight),
    GeneralFlag("Show Builder", &CPrefRecord::m_ShowBuilder),
    GeneralInt("Builder Location - X", &CPrefRecord::m_BuilderX),
    GeneralInt("Builder Location - Y", &CPrefRecord::m_BuilderY),
    GeneralFlag("Application on Top", &CPrefRecord::m_AppOnTop),
    GeneralFlag("Builder on Top", &CPrefRecord::m_BuilderOnTop),
    GeneralFlag("Fragment Dialogs on Top", &CPrefRecord::m_FragmentDialogsOnTop),
    GeneralFlag("View Dialogs on Top", &CPrefRecord::m_ViewDialogsOnTop),
    GeneralFlag("New Window on Startup", &CPrefRecord::m_NewWindowOnStartup),
    GeneralFlag("Molecule Dialogs on Top", &CPrefRecord::m_MoleculeDialogsOnTop),
    GeneralInt("Menu Icon Size", &CPrefRecord::m_MenuIconSize),
    GeneralInt("Tool Icon Size", &CPrefRecord::m_ToolIconSize),
    GeneralInt("Palette Icon Size", &CPrefRecord::m_PaletteIconSize),
    GeneralText("Scratch Directory", &CPrefRecord::m_ScratchDirectory),
    GeneralText("Start Directory", &CPrefRecord::m_StartDirectory),
    GeneralInt("Maximum Recent Files", &CPrefRecord::m_MaxRecentFiles),
    GeneralText("App Window Tool Bar Data", &CPrefRecord::m_AppToolBarData),
};

// The job names that prefix the keys of "Job Preferences", by kind.
const char* const JobNames[JobKindCount] = { "Orlex",   "OlxVoxmake", "OlxVibTab",  "Orlex Help",
                                             "Korvane", "Voxmake",    "VoxMix",     "PtxConv",
                                             "VibScan", "Korvane MM", "Korvane Help", "File Editor" };

// Only the four engine utilities keep a memory setting.
struct MemoryKeys
{
    int kind;
    const char* value;
    const char* units;
};
// The keys are spelled out because their case differs from JobNames, which has "VoxMix" where the
// memory key has "Voxmix". A kind without an entry here has its memory setting neither read nor
// written.
const MemoryKeys StoredMemory[] = {
    { VoxmakeJobKind, "Voxmake Memory Value", "Voxmake Memory Units" },
    { VoxMixJobKind, "Voxmix Memory Value", "Voxmix Memory Units" },
    { PtxConvJobKind, "Ptxconv Memory Value", "Ptxconv Memory Units" },
    { VibScanJobKind, "Vibscan Memory Value", "Vibscan Memory Units" },
};

// The position in JobNames decides the key, so the names must keep the order of the job kinds. For
// the entry "PtxConv" the key is "PtxConv Execution Mode". The kind is not range-checked; the
// loops below count from 0 to JobKindCount - 1.
QString ModeKey(int kind)
{
    return QString::fromLatin1(JobNames[kind]) + QStringLiteral(" Execution Mode");
}

QString CommandKey(int kind)
{
    return QString::fromLatin1(JobNames[kind]) + QStringLiteral(" Custom Command Line");
}

} // namespace

// Reads into the last-registry state first and copies that into record at the end. False means the
// general group did not open, and record is then as before. The sub-objects are not read here;
// CPrefDialog::RestoreStoredState reloads them one by one for that reason.
bool CPrefData::LoadRegData(bool fromRegistry)
{
    Q_UNUSED(fromRegistry) // every caller reads the store
    CAppRegistry* store = GlobalAppRegistry();
    if (!store->OpenGroup(GeneralGroup, false))
        return false;
    // A reference, not a copy: what this load finds is the fallback of the next one. Missing keys
    // are a normal case, since a save deletes values equal to their default.
    CPrefRecord& state = LastRegistryState();
    const CPrefRecord& defaults = DefaultRecord();
    for (const GeneralField& f : GeneralFields) {
        const QString name = QString::fromLatin1(f.key);
        if (f.integer)
            store->ReadInt(name, &(state.*f.integer), nullptr); // missing: the value last read or written
        else if (f.flag)
            store->ReadBool(name, &(state.*f.flag), nullptr);
        else
            store->ReadString(name, state.*f.text, defaults.*f.text); // missing: the default
    }
    store->CloseToRoot();
    // A job group that does not open is no failure: the job values already in the state are kept,
    // and the load still returns true.
    if (store->OpenKey(JobGroup, true, false)) {
        for (int kind = 0; kind < JobKindCount; ++kind)
            store->ReadInt(ModeKey(kind), &state.m_ExecutionMode[kind], nullptr);
        for (const MemoryKeys& m : StoredMemory)
            store->ReadInt(QString::fromLatin1(m.value), &state.m_MemoryValue[m.kind], &defaults.m_MemoryValue[m.kind]);
        for (const MemoryKeys& m : StoredMemory)
            store->ReadInt(QString::fromLatin1(m.units), &state.m_MemoryUnits[m.kind], &defaults.m_MemoryUnits[m.kind]);
        // Has to follow both memory loops, because a repair replaces value and units together;
        // done between them, the units read next would overwrite the default ones.
        RepairMemoryValues(state);
        for (int kind = 0; kind < JobKindCount; ++kind)
            store->ReadString(CommandKey(kind), state.m_CustomCommandLine[kind], defaults.m_CustomCommandLine[kind]);
    }
    store->CloseAllKeys();
    record = state;
    return true;
}

// Stores record, then has the sub-objects store themselves. A group that does not open ends the
// save at once with false: if it is the job group, the general values have been written by then
// but no sub-object has been saved.
bool CPrefData::SaveRegData(bool fromThis)
{
    Q_UNUSED(fromThis) // every caller stores this object's values
    CAppRegistry* store = GlobalAppRegistry();
    if (!store->OpenGroup(GeneralGroup, true))
        return false;
    const CPrefRecord& defaults = DefaultRecord();
    // Comes before the copy and the writes below, so that neither the last-registry state nor the
    // store receives a negative memory value.
    RepairMemoryValues(record);
    // Needed because a value equal to its default loses its key. Say a width goes from 900 back to
    // a default of 800: the key is deleted, the next load finds nothing and keeps the state's
    // value, which must by then be 800 and not 900.
    LastRegistryState() = record;
    // Every write and every settings object's save counts: a value that did
    // not reach the settings file makes the whole save fail.
    bool saved = true;
    // The &= still makes the call on its right when saved is already false, so one failed write
    // does not keep the later ones from being tried; && would skip them.
    for (const GeneralField& f : GeneralFields) {
        const QString name = QString::fromLatin1(f.key);
        if (f.integer)
            saved &= store->WriteInt(name, record.*f.integer, defaults.*f.integer);
        else if (f.flag)
            saved &= store->WriteBool(name, record.*f.flag, defaults.*f.flag);
        else
            saved &= store->WriteString(name, record.*f.text, defaults.*f.text);
    }
    if (!store->OpenGroup(JobGroup, true))
        return false;
    for (int kind = 0; kind < JobKindCount; ++kind)
        saved &= store->WriteInt(ModeKey(kind), record.m_ExecutionMode[kind], defaults.m_ExecutionMode[kind]);
    for (const MemoryKeys& m : StoredMemory)
        saved &= store->WriteInt(QString::fromLatin1(m.value), record.m_MemoryValue[m.kind],
                                 defaults.m_MemoryValue[m.kind]);
    for (const MemoryKeys& m : StoredMemory)
        saved &= store->WriteInt(QString::fromLatin1(m.units), record.m_MemoryUnits[m.kind],
                                 defaults.m_MemoryUnits[m.kind]);
    for (int kind = 0; kind < JobKindCount; ++kind)
        saved &= store->WriteString(CommandKey(kind), record.m_CustomCommandLine[kind],
                                    defaults.m_CustomCommandLine[kind]);
    store->CloseAllKeys();

    // The pointers from here on are used unchecked, so an object that is saved needs all these
    // sub-objects, the material colours included.
    saved &= m_DisplayData->SaveRegData(true);
    saved &= m_KDDManager->CommitToRegistry(true);
    m_KDDManager->Commit();
    saved &= m_BuilderData->SaveRegData(true);
    saved &= m_DesktopData->SaveRegData(true);
    m_DesktopData->ApplyAssociations(true, CDesktopData::OwnTable);
    saved &= m_ChargeData->SaveRegData(true);
    saved &= m_ViewVibData->SaveRegData(true);
    saved &= m_CleanData->SaveRegData(true);
    saved &= m_GraphicDefs->SaveRegData();

    // Reached after failed writes too; just the early returns above leave the version marks out.
    store->MarkVersionUsed();
    store->WriteLastVersion();
    if (!saved)
        qWarning("CPrefData::SaveRegData - the preferences could not all be stored");
    return saved;
}

// Checks all job kinds, also those without memory keys. Value and units are replaced as a pair,
// since a default number taken in other units would be a different size.
void CPrefData::RepairMemoryValues(CPrefRecord& target)
{
    const CPrefRecord& defaults = DefaultRecord();
    for (int kind = 0; kind < JobKindCount; ++kind) {
        // Zero passes, and units are not looked at by themselves: a value of -1 brings in the
        // default value and units, a value of 0 keeps both as they are.
        if (target.m_MemoryValue[kind] < 0) {
            target.m_MemoryValue[kind] = defaults.m_MemoryValue[kind];
            target.m_MemoryUnits[kind] = defaults.m_MemoryUnits[kind];
        }
    }
}
