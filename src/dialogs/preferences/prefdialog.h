#ifndef VELORIX_DIALOGS_PREFERENCES_PREFDIALOG_H
#define VELORIX_DIALOGS_PREFERENCES_PREFDIALOG_H

#include "dialogs/preferences/prefdata.h"

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QString>

class BondColorDialog;
class CBuilderDataWidget;
class CCleanWidget;
class CDesktopDataWidget;
class CDuvarDialog;
class CGLPeriodicDialog;
class CVFWidget;
class ElementColorDialog;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QCloseEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QStackedWidget;
class QVBoxLayout;
class QToolButton;
class RInputField;
class SurfaceColorDialog;
class TComboBox;
class VibrationColorDialog;

// The window in which the user edits every preference. It works on a copy of
// its own (the working copy), fills fifteen pages from it and writes them back
// into it; only OK copies the working copy into the global preferences and
// saves them. Cancel puts the working copy back to the stored state. The File
// menu makes one, keeps it for the program's life and shows it again and again.
//
// The implementation is spread over files by concern: prefdialog.cpp (frame,
// load, OK, Cancel and Default cycle, help), prefdialogjobs.cpp (Job Setup),
// prefdialogfiles.cpp (File/Directory), prefdialogcapture.cpp (Image, Print
// and Movie), prefdialogappearance.cpp (Display Format, Icons, Window
// Behavior), prefdialogcolors.cpp (Colors), prefdialogeditors.cpp (Building,
// Clean Controls, Desktop, Korvane Setup) and prefdialogdisplays.cpp (Charge
// Distribution, Vibrations).
class CPrefDialog : public QDialog
{
    Q_OBJECT

public:
    // The pages by their place in the list (and in the stack).
    enum Page {
        BuildingPage = 0,
        ChargePage,
        CleanPage,
        ColorsPage,
        DesktopPage,
        DisplayFormatPage,
        FileDirectoryPage,
        KorvanePage,
        IconsPage,
        ImagePage,
        JobPage,
        MoviePage,
        PrintPage,
        VibrationsPage,
        WindowPage,
        PageCount
    };

    CPrefDialog(CPrefData* source, QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                Qt::WindowFlags flags = DefaultFlags());
    ~CPrefDialog() override;

    // A titled dialog with system menu, without minimise and maximise buttons.
    static Qt::WindowFlags DefaultFlags();
    static QString PageTitle(int page);

    // The working copy takes the source's values; the pages follow once built.
    void SetData(CPrefData* source);
    CPrefData* WorkingCopy() const { return m_WorkingCopy; }
    bool PagesBuilt() const { return m_Built; }
    int CurrentPage() const;
    QFrame* PageFrame(int page) const;

    // Showing builds the pages on the first time and refills them every time.
    void setVisible(bool visible) override;

public slots:
    void showSlot();
    void done(int result) override;
    void defaultSlot();
    void dcolorSlot();
    void showDuvarSlot();
    void dataUpdatedSlot();
    void dataDestroyedSlot();
    void colorHelpSlot();
    void helpSlot();
    void showOrlexSlot() {}
    void startDirOptionsSlot(int choice);
    void browseScrDirSlot();
    void editScrDirSlot();
    void scratchDirOptionsSlot(int choice);
    void browseStartDirSlot();
    void editStartDirSlot();
    void jobTypeSlot(int position);
    void JobMemoryModeSlot(int choice);
    void JobMemoryValueSlot();
    void JobMemoryUnitsSlot(int unit);
    void jobPrioritySlot(int priority);
    void jobCmdLineEditSlot();
    void jobExecModeSlot(int mode);
    void elementColorSlot();
    void surfaceColorSlot();
    void bondColorSlot();
    void vibrationColorSlot();
    void LoadIconsSlot();
    void DipoleVectorScaleSlot();
    void UsePixelBufferSlot_Image();
    void UsePixelBufferSlot_Printer();
    void UsePixelBufferSlot_Movie();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // One capture page's controls (Image, Print or Movie).
    struct CapturePage
    {
        QSlider* quality = nullptr;
        QCheckBox* automatic = nullptr; // Print only
        QLabel* limitLabel = nullptr;
        RInputField* limit = nullptr;
        QLabel* limitSuffix = nullptr;
        RInputField* resolution = nullptr;
        QCheckBox* whiteBackground = nullptr;
        QCheckBox* genericPixelFormat = nullptr;
        QCheckBox* grayScale = nullptr;
        QCheckBox* pixelBuffer = nullptr;
    };

    void BuildPages();
    void EqualizePageSizes();
    void LoadPages();
    void LoadPage(int page);
    bool HasAllSubObjects() const;
    void ApplyChanges();
    void RestoreStoredState();
    void SaveGlobalPreferences();

    // Job Setup (prefdialogjobs.cpp)
    void BuildJobPage(QFrame* frame);
    void LoadJobPage();
    void ApplyJobPage();
    void UpdateMemoryControls();
    void UpdateCommandPreview();
    void ShowJobCommandLine();

    // File/Directory (prefdialogfiles.cpp)
    void BuildFileDirectoryPage(QFrame* frame);
    void LoadFileDirectoryPage();
    void ApplyFileDirectoryPage();
    void EditDirectory(RInputField* field, QString& kept, const QString& stored);
    void BrowseDirectory(RInputField* field, QString& kept, const char* objectName, const QString& caption);

    // Image, Print and Movie (prefdialogcapture.cpp)
    void BuildCapturePage(QFrame* frame, CapturePage& page, int kind);
    void BuildImagePage(QFrame* frame);
    void BuildPrintPage(QFrame* frame);
    void BuildMoviePage(QFrame* frame);
    void LoadImagePage();
    void LoadPrintPage();
    void LoadMoviePage();
    void ApplyCapturePages();
    void SetPixelBuffers(bool on);

    // Display Format, Icons and Window Behavior (prefdialogappearance.cpp)
    void BuildDisplayFormatPage(QFrame* frame);
    void BuildIconsPage(QFrame* frame);
    void BuildWindowPage(QFrame* frame);
    void LoadDisplayFormatPage();
    void LoadIconsPage();
    void LoadWindowPage();
    void ApplyDisplayFormatPage();
    void ApplyIconsPage();
    void ApplyWindowPage();

    // Colors (prefdialogcolors.cpp)
    void BuildColorsPage(QFrame* frame);
    void LoadColorPage();
    void PaintColorButton();
    void PassBackgroundColor(float colour[4]) const;

    // Building, Clean Controls, Desktop and Korvane Setup
    // (prefdialogeditors.cpp)
    void BuildBuildingPage(QFrame* frame);
    void BuildCleanPage(QFrame* frame);
    void BuildDesktopPage(QFrame* frame);
    void BuildKorvanePage(QFrame* frame);
    void LoadBuildingPage();
    void LoadCleanPage();
    void LoadDesktopPage();
    void LoadKorvanePage();
    void ApplyCleanPage();
    void ApplyKorvanePage();
    // The setup dialog and the element picker close with the preferences.
    void HideCompanionWindows();

    // Charge Distribution and Vibrations (prefdialogdisplays.cpp)
    void BuildChargePage(QFrame* frame);
    void BuildVibrationsPage(QFrame* frame);
    void LoadChargePage();
    void LoadVibrationsPage();
    void ApplyChargePage();
    void ApplyVibrationsPage();

    CPrefData* m_WorkingCopy = nullptr;
    QListWidget* m_List = nullptr;
    QStackedWidget* m_Stack = nullptr;
    QFrame* m_Frames[PageCount] = {};
    const int m_Spacing = 5;
    bool m_Built = false;
    bool m_Applying = false;
    // "Restore All" empties the program-wide fragment hot-atom list; that
    // waits for OK, so that Cancel keeps the user's choices.
    bool m_ClearFragmentListOnOk = false;
    QPointer<CDuvarDialog> m_DuvarDialog;

    // Job Setup controls and edit buffers.
    TComboBox* m_JobList = nullptr;
    QGroupBox* m_ExecModeBox = nullptr;
    QButtonGroup* m_ExecModeGroup = nullptr;
    QPlainTextEdit* m_CommandEditor = nullptr;
    QLabel* m_CommandPreview = nullptr;
    TComboBox* m_MemoryMode = nullptr;
    RInputField* m_MemoryValue = nullptr;
    TComboBox* m_MemoryUnits = nullptr;
    int m_CurrentJobKind = KorvaneJobKind;
    int m_ExecutionModes[JobKindCount] = {};
    int m_MemoryValues[JobKindCount] = {};
    int m_MemoryUnitsBuffer[JobKindCount] = {};
    int m_Priorities[JobKindCount] = {};
    QString m_CustomCommandLines[JobKindCount];

    // File/Directory controls and kept texts.
    TComboBox* m_StartDirChoice = nullptr;
    RInputField* m_StartDirField = nullptr;
    QPushButton* m_StartDirButton = nullptr;
    TComboBox* m_ScratchDirChoice = nullptr;
    RInputField* m_ScratchDirField = nullptr;
    QPushButton* m_ScratchDirButton = nullptr;
    RInputField* m_MaxRecentFiles = nullptr;
    QString m_KeptStartDirectory;
    QString m_KeptScratchDirectory;

    // Image, Print and Movie controls.
    CapturePage m_Image;
    CapturePage m_Print;
    CapturePage m_Movie;

    // Display Format, Colors, Icons and Window Behavior.
    CVFWidget* m_ViewFormat = nullptr;
    QColor m_BackgroundColor;
    QToolButton* m_ColorButton = nullptr;
    QToolButton* m_ColorHelpButton = nullptr;
    CGLPeriodicDialog* m_ElementPicker = nullptr;
    ElementColorDialog* m_ElementColorDialog = nullptr;
    BondColorDialog* m_BondColorDialog = nullptr;
    SurfaceColorDialog* m_SurfaceColorDialog = nullptr;
    VibrationColorDialog* m_VibrationColorDialog = nullptr;
    QButtonGroup* m_MenuIconGroup = nullptr;
    QButtonGroup* m_ToolIconGroup = nullptr;
    QButtonGroup* m_PaletteIconGroup = nullptr;
    QCheckBox* m_ViewDialogsOnTop = nullptr;
    QCheckBox* m_MoleculeDialogsOnTop = nullptr;
    QCheckBox* m_BuilderOnTop = nullptr;
    QCheckBox* m_AppOnTop = nullptr;
    QCheckBox* m_FragmentDialogsOnTop = nullptr;
    QCheckBox* m_NewWindowOnStartup = nullptr;

    // Building, Clean Controls, Desktop and Korvane Setup.
    CBuilderDataWidget* m_BuilderWidget = nullptr;
    CCleanWidget* m_CleanWidget = nullptr;
    CDesktopDataWidget* m_DesktopWidget = nullptr;

    // Charge Distribution and Vibrations.
    QCheckBox* m_ShowChargeNumbers = nullptr;
    QCheckBox* m_ShowChargeColors = nullptr;
    QCheckBox* m_SymmetricChargeRange = nullptr;
    QCheckBox* m_FixedChargeRange = nullptr;
    RInputField* m_LowerChargeLimit = nullptr;
    RInputField* m_UpperChargeLimit = nullptr;
    QCheckBox* m_ShowDipoleVector = nullptr;
    QSlider* m_DipoleScale = nullptr;
    QLabel* m_DipoleScaleLabel = nullptr;
    QSlider* m_FramesPerCycle = nullptr;
    QSlider* m_Displacement = nullptr;
    QCheckBox* m_ShowDisplacementVectors = nullptr;
    QSlider* m_DisplacementVectorScale = nullptr;
    QCheckBox* m_ShowDipoleDerivative = nullptr;
    QSlider* m_DipoleDerivativeScale = nullptr;
};

#endif
