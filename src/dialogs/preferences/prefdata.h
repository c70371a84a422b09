#ifndef VELORIX_DIALOGS_PREFERENCES_PREFDATA_H
#define VELORIX_DIALOGS_PREFERENCES_PREFDATA_H

#include <QObject>
#include <QString>

class CBuilderData;
class CChargeData;
class CCleanData;
class CDesktopData;
class CDisplayData;
class CGraphicDefs;
class CKDDManager;
class CViewVibData;
class CZDDManager;

// The external job kinds; every per-job table of the preferences is indexed
// by them. Kinds 0 to 3 belong to the switched-off second engine.
enum JobKindIndex {
    OrlexJobKind = 0,
    OlxVoxmakeJobKind = 1,
    OlxVibTabJobKind = 2,
    OrlexHelpJobKind = 3,
    KorvaneJobKind = 4,
    VoxmakeJobKind = 5,
    VoxMixJobKind = 6,
    PtxConvJobKind = 7,
    VibScanJobKind = 8,
    KorvaneMMJobKind = 9,
    KorvaneHelpJobKind = 10,
    FileEditorJobKind = 11,
    JobKindCount = 12
};

// How a job's command template is chosen.
enum ExecutionMode { DirectExecution = 0, ScriptExecution = 1, CustomExecution = 2, PlainEngineExecution = 3 };

// Kilo-, mega- and gigawords of 8 bytes, kilo-, mega- and gigabytes (kilo =
// 1000).
enum MemoryUnit { KiloWords = 0, MegaWords = 1, GigaWords = 2, KiloBytes = 3, MegaBytes = 4, GigaBytes = 5 };

// Low (idle), normal and high priority of a job's child process.
enum JobPriority { LowPriority = 0, NormalPriority = 1, HighPriority = 2 };

// The preferences' own values, copied, compared and reset as a whole. A
// geometry value of -1 means that none is known yet.
struct CPrefRecord
{
    static constexpr int JobPriorityCount = 6; // engine, voxmake, voxmix, the three second-engine jobs

    QString m_StartDirectory;
    QString m_ScratchDirectory;
    int m_MaxRecentFiles = 5;
    int m_MenuIconSize = 0; // 0 16, 1 24, 2 32, 3 48 pixels
    int m_ToolIconSize = 0;
    int m_PaletteIconSize = 2;
    int m_MemoryValue[JobKindCount] = {};
    int m_MemoryUnits[JobKindCount] = {};
    int m_JobPriority[JobPriorityCount] = {}; // never stored
    int m_ExecutionMode[JobKindCount] = {};
    QString m_CustomCommandLine[JobKindCount];
    int m_ImageCaptureQuality = 50;
    int m_ImageCaptureResolution = 3;
    bool m_ImageCaptureWhiteBackground = false;
    bool m_ImageCaptureGenericPixelFormat = false;
    bool m_ImageCaptureGrayScale = false;
    bool m_ImageCapturePixelBuffer = false;
    int m_PrinterCaptureQuality = 50;
    bool m_PrinterCaptureAutoResolution = true;
    int m_PrinterCaptureMaxResolution = 4;
    int m_PrinterCaptureResolution = 3;
    bool m_PrinterCaptureWhiteBackground = true;
    bool m_PrinterCaptureGenericPixelFormat = false;
    bool m_PrinterCaptureGrayScale = false;
    bool m_PrinterCapturePixelBuffer = false;
    int m_MovieCaptureQuality = 50;
    int m_MovieCaptureResolution = 1;
    bool m_MovieCaptureWhiteBackground = false;
    bool m_MovieCaptureGenericPixelFormat = false;
    bool m_MovieCaptureGrayScale = false;
    bool m_MovieCapturePixelBuffer = false;
    int m_ViewX = -1;
    int m_ViewY = -1;
    int m_ViewWidth = -1;
    int m_ViewHeight = -1;
    int m_AppX = -1;
    int m_AppY = -1;
    int m_AppWidth = -1;
    int m_AppHeight = -1;
    bool m_ShowBuilder = false;
    int m_BuilderX = -1;
    int m_BuilderY = -1;
    bool m_AppOnTop = false;
    bool m_BuilderOnTop = true;
    bool m_FragmentDialogsOnTop = false;
    bool m_ViewDialogsOnTop = false;
    bool m_NewWindowOnStartup = true;
    bool m_MoleculeDialogsOnTop = false;
    QString m_AppToolBarData;

    bool operator==(const CPrefRecord& other) const;
    bool operator!=(const CPrefRecord& other) const { return !(*this == other); }
};

// The program's store of user preferences: its own values (kept in the
// settings groups "General Preferences" and "Job Preferences") and eight
// settings objects, each kept by its own class. The global instance is the
// preference source of every view, dialog and job; the preferences dialog
// works on a second instance and copies it into the global one.
class CPrefData : public QObject
{
    Q_OBJECT

public:
    explicit CPrefData(QObject* parent = nullptr, const QString& name = QString());
    ~CPrefData() override;

    // The built-in values, with the direct templates as custom lines once a
    // first instance was made.
    static const CPrefRecord& DefaultRecord();

    QString StartDirectory() const { return record.m_StartDirectory; }
    QString ScratchDirectory() const { return record.m_ScratchDirectory; }
    // The main window's dock layout in text form.
    QString AppWindowToolBarData() const { return record.m_AppToolBarData; }
    // Taken only when empty or naming an existing directory (environment
    // references expanded for the test); notify when taken and asked.
    void SetStartDirectory(const QString& directory, bool notify);
    void SetScratchDirectory(const QString& directory, bool notify);
    // Taken only for kinds 0 to 11 and modes 0 to 2.
    void SetExecutionMode(int kind, int mode, bool notify);
    // Emits dataChanged() then dataUpdated().
    void NotifyChanged();

    // Reads the two groups into this record (false, with the built-in values
    // kept, when the store or "General Preferences" cannot be opened).
    bool LoadRegData(bool fromRegistry);
    // Writes the two groups (values equal to their defaults deleted), then
    // every settings object.
    bool SaveRegData(bool fromThis);
    // The built-in values here and in every settings object; no signal.
    void LoadDefaultData();
    void ResetDirectories();
    void ResetIconSizes();
    void ResetImageCapture();
    void ResetPrinterCapture();
    void ResetMovieCapture();
    void ResetJobs();
    void ResetWindowLayout();
    // The record and every settings object from another instance, then
    // notifies; null is ignored.
    void CopyFrom(const CPrefData* other);
    // Records and settings objects equal (material colours not compared).
    bool operator==(const CPrefData& other) const;
    bool operator!=(const CPrefData& other) const { return !(*this == other); }

    // The command template of a job kind in an execution mode; a null string
    // for a kind or mode that has none.
    QString GetJobCommandLine(int mode, int kind) const;
    // A kind's memory as a count of words ("50000000" for 400 MB); empty
    // without a positive value.
    QString MemoryDefinition(int kind) const;
    // Sets or clears "DUVAR_MEMDEF" for the utility child about to start.
    void SetMemDefEnvironment(int kind) const;
    // Negative memory values take the built-in value and units.
    static void RepairMemoryValues(CPrefRecord& target);

    // The settings objects, children of this object; never null.
    CDisplayData* GetDisplayData() const { return m_DisplayData; }
    CKDDManager* GetKDDManager() const { return m_KDDManager; }
    // The second engine's default setup manager: none while that engine is
    // switched off.
    CZDDManager* GetZDDManager() const { return m_ZDDManager; }
    CBuilderData* GetBuilderData() const { return m_BuilderData; }
    CDesktopData* GetDesktopData() const { return m_DesktopData; }
    CChargeData* GetChargeData() const { return m_ChargeData; }
    CViewVibData* GetViewVibData() const { return m_ViewVibData; }
    CCleanData* GetCleanData() const { return m_CleanData; }
    CGraphicDefs* GetGraphicDefs() const { return m_GraphicDefs; }

    // Read and written directly by the preferences' users.
    CPrefRecord record;

public slots:
    void globalDestroyed();

signals:
    void dataChanged();
    void dataUpdated();
    void message(const QString& text, int number);
    void message(const QString& text);

private:
    // Process-wide: the built-in values and the values last read from or
    // written to the settings since the program started.
    static CPrefRecord& MutableDefaultRecord();
    static CPrefRecord& LastRegistryState();
    // Puts the built-in direct templates into a record's custom lines.
    static void InitDirectTemplates(CPrefRecord& target);

    CDisplayData* m_DisplayData = nullptr;
    CKDDManager* m_KDDManager = nullptr;
    CZDDManager* m_ZDDManager = nullptr;
    CBuilderData* m_BuilderData = nullptr;
    CDesktopData* m_DesktopData = nullptr;
    CChargeData* m_ChargeData = nullptr;
    CViewVibData* m_ViewVibData = nullptr;
    CCleanData* m_CleanData = nullptr;
    CGraphicDefs* m_GraphicDefs = nullptr;
};

// The single preferences object, a child of the application object.
CPrefData* GlobalPrefData();

// Converts a memory amount between units through kilowords, truncating
// toward zero; an unknown unit gives 0.
qint64 ConvertMemoryUnits(int from, int to, qint64 amount);

#endif
