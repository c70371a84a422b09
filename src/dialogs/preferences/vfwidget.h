#ifndef VELORIX_DIALOGS_PREFERENCES_VFWIDGET_H
#define VELORIX_DIALOGS_PREFERENCES_VFWIDGET_H

#include <QPointer>
#include <QWidget>

class CDisplayData;
class GLFontWidget;
class QCheckBox;
class QFont;
class QGroupBox;
class QSlider;
class QTabWidget;
class QToolButton;
class RInputField;
class TComboBox;

// Edits one view's display settings, live: every change reaches the bound
// settings at once so the views redraw while the user works, and the owner
// (the view's "Display Format" dialog or the preferences page) keeps the
// result with ApplyChanges or undoes it with RevertChanges, both measured
// against a snapshot the widget keeps ("save_data").
//
// Construction and filling live in vfwidgetbuild.cpp, binding and the slots
// in vfwidget.cpp.
class CVFWidget : public QWidget
{
    Q_OBJECT

public:
    // viewKind 0 molecule view or preferences, 1 fragment view, 2 surface
    // view: only the background colour dialog's custom colours differ.
    CVFWidget(int viewKind, CDisplayData* data, QWidget* parent = nullptr, const char* name = nullptr,
              Qt::WindowFlags flags = {});

    // Binds the settings (none unbinds) and takes them as the snapshot.
    void SetDisplayData(CDisplayData* data);
    CDisplayData* DisplayData() const { return m_Data.data(); }
    CDisplayData* Snapshot() const { return m_Snapshot; }
    int ViewKind() const { return m_ViewKind; }
    QTabWidget* Tabs() const { return m_Tabs; }

    // Writes the controls, then the settings become the snapshot.
    void ApplyChanges();
    // The bound settings return to the snapshot.
    void RevertChanges();
    // The bound settings as they are now become the snapshot.
    void ResetSnapshot();
    // The built-in defaults take effect at once (undone by RevertChanges).
    void SetDefaults();
    void setFont(const QFont& font);

    // The preferences page shows the transparency options for every format.
    bool alwaysShowTransparent = false;

public slots:
    void setDataSlot();
    void dataUpdatedSlot();
    void dataDestroyedSlot();
    void transparentSlot();
    void BackgroundColorSlot();

private:
    void BuildControls();
    QWidget* BuildGeneralPage();
    QWidget* BuildMoleculePage();
    QWidget* BuildTextPage();
    QWidget* BuildSurfacePage();
    void ConnectControls();
    // From the given settings, else the snapshot.
    void FillControls(const CDisplayData* source);
    void FillBackgroundButton(const QColor& colour);
    void CopyEditedValues(const CDisplayData* source);
    void EqualizePageSizes();
    void PrepareCustomColors(const QColor& current) const;

    int m_ViewKind = 0;
    QPointer<CDisplayData> m_Data;
    CDisplayData* m_Snapshot = nullptr;
    bool m_Built = false;
    bool m_Writing = false;

    QTabWidget* m_Tabs = nullptr;
    QWidget* m_SurfacePage = nullptr;
    QSlider* m_StaticQuality = nullptr;
    QCheckBox* m_StaticSmooth = nullptr;
    QCheckBox* m_StaticLight = nullptr;
    QSlider* m_DynamicQuality = nullptr;
    QCheckBox* m_DynamicSmooth = nullptr;
    QCheckBox* m_DynamicLight = nullptr;
    QToolButton* m_BackgroundButton = nullptr;
    QCheckBox* m_UseFog = nullptr;
    RInputField* m_FogRange = nullptr;
    QCheckBox* m_ShowHydrogens = nullptr;
    QCheckBox* m_ShowDummies = nullptr;
    QCheckBox* m_ShowTags = nullptr;
    QCheckBox* m_ShowSymbols = nullptr;
    QCheckBox* m_ShowBonds = nullptr;
    QCheckBox* m_ShowAxes = nullptr;
    QCheckBox* m_ShowStereochemistry = nullptr;
    QCheckBox* m_ShowPositioningTools = nullptr;
    TComboBox* m_HighLayer = nullptr;
    TComboBox* m_MediumLayer = nullptr;
    TComboBox* m_LowLayer = nullptr;
    QCheckBox* m_VanDerWaals = nullptr;
    QCheckBox* m_UseBondColor = nullptr;
    RInputField* m_AnimationDelay = nullptr;
    RInputField* m_SphereScale = nullptr;
    QSlider* m_MoleculeClip = nullptr;
    GLFontWidget* m_FontWidget = nullptr;
    TComboBox* m_TagExclude = nullptr;
    TComboBox* m_SymbolExclude = nullptr;
    TComboBox* m_SurfaceStyle = nullptr;
    QGroupBox* m_TransparentBox = nullptr;
    QSlider* m_Transparency = nullptr;
    QCheckBox* m_Fade = nullptr;
    TComboBox* m_IsoValues = nullptr;
    QCheckBox* m_Cull = nullptr;
    QSlider* m_SurfaceClip = nullptr;
};

#endif
