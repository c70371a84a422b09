/*
 * Builds, resets, copies and compares the preference store, and hands out its one global instance.
 * The constructor fills the shared default record once, reads the stored values, then creates the
 * settings objects and lets each load its own. The default record and the last registry state are
 * static and shared by all instances, while each instance has its own record and settings objects.
 * The setters and CopyFrom can announce a change through NotifyChanged; the resets only alter
 * data, so their caller must notify. Destruction and GlobalPrefData work together through
 * globalDestroyed, so that a later request makes a new instance.
 */
#include "dialogs/preferences/prefdata.h"

#include "dialogs/builder/builderdata.h"
#include "dialogs/builder/cleandata.h"
#include "dialogs/plots/viewvibdata.h"
#include "dialogs/preferences/chargedata.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/kddmanager.h"
#include "graphics/surfaces/graphicdefs.h"
#include "graphics/view/displaydata.h"
#include "utils/core/desktopdata.h"
#include "utils/core/trace.h"
#include "utils/text/fileutil.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// Turns true at the end of the first construction, so later instances leave the shared default
// record as it is.
bool defaultsInitialised = false;
// As a QPointer it does not own the object and turns null when the object dies, which
// GlobalPrefData takes as the sign to make a new one.
QPointer<CPrefData> globalInstance;

// Taken only when empty or naming an existing directory.
bool TakeDirectory(QString& field, const QString& directory)
{
    if (!directory.isEmpty() && !DirectoryExists(directory, false))
        return false;
    // The text is stored as given, so environment references stay unexpanded in the field. A
    // rejected directory leaves the old value in place.
    field = directory;
    return true;
}

// Taking the arrays by reference lets the compiler deduce N and reject arrays of different
// lengths. Elements are compared with their own ==, so it serves strings as well as integers.
template <typename T, int N>
bool SameArray(const T (&a)[N], const T (&b)[N])
{
    for (int i = 0; i < N; ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

} // namespace

// A field added to the record must be added here too, or two records differing only in it compare
// equal, and so do the CPrefData instances holding them.
bool CPrefRecord::operator==(const CPrefRecord& o) const
{
    return m_StartDirectory == o.m_StartDirectory && m_ScratchDirectory == o.m_ScratchDirectory
           && m_MaxRecentFiles == o.m_MaxRecentFiles && m_MenuIconSize == o.m_MenuIconSize
           && m_ToolIconSize == o.m_ToolIconSize && m_PaletteIconSize == o.m_PaletteIconSize
           && SameArray(m_MemoryValue, o.m_MemoryValue) && SameArray(m_MemoryUnits, o.m_MemoryUnits)
           && SameArray(m_JobPriority, o.m_JobPriority) && SameArray(m_ExecutionMode, o.m_ExecutionMode)
           && SameArray(m_CustomCommandLine, o.m_CustomCommandLine)
           && m_ImageCaptureQuality == o.m_ImageCaptureQuality
           && m_ImageCaptureResolution == o.m_ImageCaptureResolution
           && m_ImageCaptureWhiteBackground == o.m_ImageCaptureWhiteBackground
           && m_ImageCaptureGenericPixelFormat == o.m_ImageCaptureGenericPixelFormat
           && m_ImageCaptureGrayScale == o.m_ImageCaptureGrayScale
           && m_ImageCapturePixelBuffer == o.m_ImageCapturePixelBuffer
           && m_PrinterCaptureQuality == o.m_PrinterCaptureQuality
           && m_PrinterCaptureAutoResolution == o.m_PrinterCaptureAutoResolution
           && m_PrinterCaptureMaxResolution == o.m_PrinterCaptureMaxResolution
           && m_PrinterCaptureResolution == o.m_PrinterCaptureResolution
           && m_PrinterCaptureWhiteBackground == o.m_PrinterCaptureWhiteBackground
           && m_PrinterCaptureGenericPixelFormat == o.m_PrinterCaptureGenericPixelFormat
           && m_PrinterCaptureGrayScale == o.m_PrinterCaptureGrayScale
           && m_PrinterCapturePixelBuffer == o.m_PrinterCapturePixelBuffer
           && m_MovieCaptureQuality == o.m_MovieCaptureQuality
           && m_MovieCaptureResolution == o.m_MovieCaptureResolution
           && m_MovieCaptureWhiteBackground == o.m_MovieCaptureWhiteBackground
           && m_MovieCaptureGenericPixelFormat == o.m_MovieCaptureGenericPixelFormat
           && m_MovieCaptureGrayScale == o.m_MovieCaptureGrayScale
           && m_MovieCapturePixelBuffer == o.m_MovieCapturePixelBuffer && m_ViewX == o.m_ViewX
           && m_ViewY == o.m_ViewY && m_ViewWidth == o.m_ViewWidth && m_ViewHeight == o.m_ViewHeight
           && m_AppX == o.m_AppX && m_AppY == o.m_AppY && m_AppWidth == o.m_AppWidth && m_AppHeight == o.m_AppHeight
           && m_ShowBuilder == o.m_ShowBuilder && m_BuilderX == o.m_BuilderX && m_BuilderY == o.m_BuilderY
           && m_AppOnTop == o.m_AppOnTop && m_BuilderOnTop == o.m_BuilderOnTop
           && m_FragmentDialogsOnTop == o.m_FragmentDialogsOnTop && m_ViewDialogsOnTop == o.m_ViewDialogsOnTop
           && m_NewWindowOnStartup == o.m_NewWindowOnStartup && m_MoleculeDialogsOnTop == o.m_MoleculeDialogsOnTop
           && m_AppToolBarData == o.m_AppToolBarData;
}

// The function-local static is built on first use from the member initialisers; its custom command
// lines stay empty until the first constructor adds the direct templates.
CPrefRecord& CPrefData::MutableDefaultRecord()
{
    static CPrefRecord defaults;
    return defaults;
}

const CPrefRecord& CPrefData::DefaultRecord()
{
    return MutableDefaultRecord();
}

CPrefRecord& CPrefData::LastRegistryState()
{
    static CPrefRecord state;
    return state;
}

CPrefData::CPrefData(QObject* parent, const QString& name)
    : QObject(parent)
{
    setObjectName(name);
    if (!defaultsInitialised) {
        InitDirectTemplates(MutableDefaultRecord());
        // Assigns from right to left: the remembered registry state first, then this record. Both
        // thus hold the templates before any stored value is read.
        record = LastRegistryState() = DefaultRecord();
    }
    // A later instance skips the block above and starts with empty custom command lines, so after
    // a failed read the defaults must be copied here as well.
    if (!LoadRegData(true))
        record = LastRegistryState() = DefaultRecord();

    // Passing this as parent hands ownership to Qt, which deletes the settings objects with this
    // one. The other methods use these pointers without a null check, so each must be set here.
    m_DisplayData = new CDisplayData(this, QStringLiteral("pref_display_data"));
    m_KDDManager = new CKDDManager(this, QStringLiteral("pref_korvadialogdata_manager"));
    m_BuilderData = new CBuilderData(this, QStringLiteral("pref_builder_data"));
    m_DesktopData = new CDesktopData(this);
    m_ChargeData = new CChargeData(this, QStringLiteral("pref_charge_data"));
    m_ViewVibData = new CViewVibData(this, QStringLiteral("pref_viewvib_data"));
    m_CleanData = new CCleanData(this, QStringLiteral("pref_clean_data"));
    m_GraphicDefs = new CGraphicDefs(this, QStringLiteral("pref_graphicdefs_data"));

    // Each takes the values its class read when its first instance was made.
    m_DisplayData->LoadRegData(false);
    m_KDDManager->LoadFromRegistry(false);
    m_KDDManager->Commit();
    m_BuilderData->LoadRegData(false, true);
    m_DesktopData->LoadRegData(false);
    m_DesktopData->QueryRegistry(true, CDesktopData::OwnTable);
    m_ChargeData->LoadRegData(false);
    m_ViewVibData->LoadRegData(false);
    m_CleanData->LoadRegData(false);
    m_GraphicDefs->LoadRegData();
    defaultsInitialised = true;
}

CPrefData::~CPrefData()
{
    // Listeners hear of the end while the settings objects still exist.
    emit destroyed(this);
    // The QObject destructor emits destroyed() once more. Cutting the connections first keeps
    // listeners from hearing it twice, and keeps globalDestroyed from being called when the
    // CPrefData part is already gone.
    disconnect();
}

void CPrefData::globalDestroyed()
{
    qCDebug(VelorixTrace, "Destroying CPrefData");
    // The comparison can still match because ~CPrefData emits the signal itself; by the time
    // QObject's destructor emits it, the QPointer has already been cleared.
    if (globalInstance == this)
        globalInstance = nullptr;
}

void CPrefData::SetStartDirectory(const QString& directory, bool notify)
{
    // The directory is tried first and notify only decides about the signals, so a call with
    // notify false still stores it. Setting the value already held counts as taken and notifies
    // again.
    if (TakeDirectory(record.m_StartDirectory, directory) && notify)
        NotifyChanged();
}

void CPrefData::SetScratchDirectory(const QString& directory, bool notify)
{
    if (TakeDirectory(record.m_ScratchDirectory, directory) && notify)
        NotifyChanged();
}

void CPrefData::SetExecutionMode(int kind, int mode, bool notify)
{
    // The unsigned casts fold the negative check into the upper bound: kind -1 becomes a huge
    // number and fails against 12. Mode 3, PlainEngineExecution, is refused too, although
    // GetJobCommandLine accepts it as an argument.
    if (unsigned(kind) >= unsigned(JobKindCount) || unsigned(mode) > unsigned(CustomExecution))
        return;
    record.m_ExecutionMode[kind] = mode;
    if (notify)
        NotifyChanged();
}

void CPrefData::NotifyChanged()
{
    emit dataChanged();
    emit dataUpdated();
}

// The remembered registry state is left alone, so afterwards the record may differ from what was
// last read or written.
void CPrefData::LoadDefaultData()
{
    record = DefaultRecord();
    m_KDDManager->ResetToDefaults();
    m_KDDManager->Commit();
    m_DisplayData->LoadDefaultData();
    m_BuilderData->SetDefaults(true);
    m_DesktopData->ResetToDefaults();
    m_ChargeData->LoadDefaults();
    m_ViewVibData->LoadDefaultData();
    m_CleanData->LoadDefaultData();
    m_GraphicDefs->LoadDefaults();
}

// Like the other group resets below, it changes only this record, not the settings objects, and
// sends no signal.
void CPrefData::ResetDirectories()
{
    const CPrefRecord& d = DefaultRecord();
    record.m_StartDirectory = d.m_StartDirectory;
    record.m_ScratchDirectory = d.m_ScratchDirectory;
    record.m_MaxRecentFiles = d.m_MaxRecentFiles;
}

void CPrefData::ResetIconSizes()
{
    const CPrefRecord& d = DefaultRecord();
    record.m_MenuIconSize = d.m_MenuIconSize;
    record.m_ToolIconSize = d.m_ToolIconSize;
    record.m_PaletteIconSize = d.m_PaletteIconSize;
}

void CPrefData::ResetImageCapture()
{
    const CPrefRecord& d = DefaultRecord();
    record.m_ImageCaptureQuality = d.m_ImageCaptureQuality;
    record.m_ImageCaptureResolution = d.m_ImageCaptureResolution;
    record.m_ImageCaptureWhiteBackground = d.m_ImageCaptureWhiteBackground;
    record.m_ImageCaptureGenericPixelFormat = d.m_ImageCaptureGenericPixelFormat;
    record.m_ImageCaptureGrayScale = d.m_ImageCaptureGrayScale;
    record.m_ImageCapturePixelBuffer = d.m_ImageCapturePixelBuffer;
}

// Covers two fields that the image and movie groups lack: the automatic resolution switch and the
// maximum resolution.
void CPrefData::ResetPrinterCapture()
{
    const CPrefRecord& d = DefaultRecord();
    record.m_PrinterCaptureQuality = d.m_PrinterCaptureQuality;
    record.m_PrinterCaptureAutoResolution = d.m_PrinterCaptureAutoResolution;
    record.m_PrinterCaptureMaxResolution = d.m_PrinterCaptureMaxResolution;
    record.m_PrinterCaptureResolution = d.m_PrinterCaptureResolution;
    record.m_PrinterCaptureWhiteBackground = d.m_PrinterCaptureWhiteBackground;
    record.m_PrinterCaptureGenericPixelFormat = d.m_PrinterCaptureGenericPixelFormat;
    record.m_PrinterCaptureGrayScale = d.m_PrinterCaptureGrayScale;
    record.m_PrinterCapturePixelBuffer = d.m_PrinterCapturePixelBuffer;
}

void CPrefData::ResetMovieCapture()
{
    const CPrefRecord& d = DefaultRecord();
    record.m_MovieCaptureQuality = d.m_MovieCaptureQuality;
    record.m_MovieCaptureResolution = d.m_MovieCaptureResolution;
    record.m_MovieCaptureWhiteBackground = d.m_MovieCaptureWhiteBackground;
    record.m_MovieCaptureGenericPixelFormat = d.m_MovieCaptureGenericPixelFormat;
    record.m_MovieCaptureGrayScale = d.m_MovieCaptureGrayScale;
    record.m_MovieCapturePixelBuffer = d.m_MovieCapturePixelBuffer;
}

void CPrefData::ResetJobs()
{
    const CPrefRecord& d = DefaultRecord();
    // The engine, voxmake and voxmix priorities; the second engine's stay.
    for (int i = 0; i < 3; ++i)
        record.m_JobPriority[i] = d.m_JobPriority[i];
    // Covers all twelve kinds, the second engine's included. The default custom lines are the
    // direct templates, so after this the custom and direct modes give the same command for a
    // kind.
    for (int kind = 0; kind < JobKindCount; ++kind) {
        record.m_ExecutionMode[kind] = d.m_ExecutionMode[kind];
        record.m_CustomCommandLine[kind] = d.m_CustomCommandLine[kind];
        record.m_MemoryValue[kind] = d.m_MemoryValue[kind];
        record.m_MemoryUnits[kind] = d.m_MemoryUnits[kind];
    }
}

// Default geometry values are -1, so this forgets the known positions and sizes instead of setting
// new ones. The toolbar layout text is not part of this group; LoadDefaultData resets it.
void CPrefData::ResetWindowLayout()
{
    const CPrefRecord& d = DefaultRecord();
    record.m_ViewX = d.m_ViewX;
    record.m_ViewY = d.m_ViewY;
    record.m_ViewWidth = d.m_ViewWidth;
    record.m_ViewHeight = d.m_ViewHeight;
    record.m_AppX = d.m_AppX;
    record.m_AppY = d.m_AppY;
    record.m_AppWidth = d.m_AppWidth;
    record.m_AppHeight = d.m_AppHeight;
    record.m_ShowBuilder = d.m_ShowBuilder;
    record.m_BuilderX = d.m_BuilderX;
    record.m_BuilderY = d.m_BuilderY;
    record.m_AppOnTop = d.m_AppOnTop;
    record.m_BuilderOnTop = d.m_BuilderOnTop;
    record.m_FragmentDialogsOnTop = d.m_FragmentDialogsOnTop;
    record.m_ViewDialogsOnTop = d.m_ViewDialogsOnTop;
    record.m_NewWindowOnStartup = d.m_NewWindowOnStartup;
    record.m_MoleculeDialogsOnTop = d.m_MoleculeDialogsOnTop;
}

void CPrefData::CopyFrom(const CPrefData* other)
{
    if (!other)
        return;
    record = other->record;
    // Contents are copied into the existing settings objects and the pointers stay, so pointers
    // obtained from the getters remain valid.
    m_KDDManager->CopyFrom(other->m_KDDManager);
    m_DisplayData->CopyFrom(other->m_DisplayData);
    m_BuilderData->CopyFrom(other->m_BuilderData);
    m_DesktopData->CopyFrom(other->m_DesktopData);
    m_ChargeData->CopyFrom(other->m_ChargeData);
    m_ViewVibData->CopyFrom(other->m_ViewVibData);
    m_CleanData->CopyFrom(other->m_CleanData);
    m_GraphicDefs->CopyFrom(other->m_GraphicDefs);
    // Comes last so that listeners find the record and all settings objects already replaced.
    NotifyChanged();
}

// Equality does not mean that CopyFrom would change nothing, since that also copies the graphic
// defaults, which are left out here. The builder data reports equality as a Compare result of 0.
bool CPrefData::operator==(const CPrefData& other) const
{
    return m_KDDManager->ActiveData()->IsEqual(*other.m_KDDManager->ActiveData())
           && *m_DisplayData == *other.m_DisplayData && m_BuilderData->Compare(other.m_BuilderData) == 0
           && *m_DesktopData == *other.m_DesktopData && *m_ChargeData == *other.m_ChargeData
           && *m_ViewVibData == *other.m_ViewVibData && *m_CleanData == *other.m_CleanData
           && record == other.record;
}

// Makes the object on first request and again after it was destroyed. Code reached from the
// constructor of a settings object must expect null, because the instance is not yet available
// then.
CPrefData* GlobalPrefData()
{
    static int callDepth = 0;
    if (!globalInstance) {
        qCDebug(VelorixTrace, "Creating CPrefData");
        QCoreApplication* application = QCoreApplication::instance();
        // Only a warning: the object is still made, but without a parent, so nothing deletes it
        // automatically.
        if (!application)
            qWarning("CPrefData needs the application object");
        if (callDepth != 0) {
            // A settings object asking for the preferences while they are
            // being made would make them again, without end.
            qWarning("ASSERT: \"%s\" in %s (%d)", "callDepth == 0", __FILE__, __LINE__);
            return nullptr;
        }
        // Raised around the constructor alone. A nested call finds globalInstance still null and
        // callDepth at 1, and so returns null instead of constructing again.
        ++callDepth;
        CPrefData* made = new CPrefData(application, QStringLiteral("global_prefdata"));
        --callDepth;
        globalInstance = made;
        // Connected for the global instance only; a second instance, such as the preferences
        // dialog's, never runs globalDestroyed through this connection.
        QObject::connect(made, &QObject::destroyed, made, &CPrefData::globalDestroyed);
    }
    return globalInstance;
}
