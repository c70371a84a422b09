#ifndef VELORIX_GRAPHICS_VIEW_DISPLAYDATA_H
#define VELORIX_GRAPHICS_VIEW_DISPLAYDATA_H

#include <QColor>
#include <QObject>
#include <QString>

// The stored display settings of one view: what the settings group "View
// Format" keeps. Copied, compared and reset as a whole.
struct CDisplaySettings
{
    double m_SphereScale = 0.75;
    double m_AlphaBlend = 0.55;
    double m_FogRange = 500.0;
    int m_LowStyle = 3;
    int m_MediumStyle = 2;
    int m_HighStyle = 1;
    int m_SurfaceStyle = 1;
    int m_SurfaceIsoValue = 0;
    QString m_FontFilename = QStringLiteral("profont.ttf");
    int m_FontStyle = 5;
    unsigned int m_FontColor = 0; // 0xRRGGBB
    int m_FontSize = 18;
    int m_StaticQuality = 50;
    int m_DynamicQuality = 25;
    int m_MoleculeClipping = 0;
    int m_SurfaceClipping = 0;
    int m_AnimationDelay = 5;
    bool m_StaticSmoothing = true;
    bool m_StaticLighting = true;
    bool m_DynamicSmoothing = true;
    bool m_DynamicLighting = true;
    bool m_FadeTransparent = true;
    bool m_CullBackfaces = false;
    bool m_ShowHydrogens = true;
    bool m_ShowDummies = true;
    bool m_ShowTags = false;
    bool m_ShowSymbols = false;
    bool m_ShowBonds = true;
    int m_TagMask = 0;
    int m_SymbolMask = 0;
    bool m_UseVanDerWaalsRadii = false;
    bool m_UseBondColor = true;
    bool m_UseFog = false;
    bool m_ShowCartesianAxes = false;
    bool m_ShowStereochemistry = false;
    bool m_ShowPositioningTools = false;
    QColor m_BackgroundColor = QColor(128, 128, 204);

    bool operator==(const CDisplaySettings& other) const;
    bool operator!=(const CDisplaySettings& other) const { return !(*this == other); }
};

// How molecules, surfaces and text are drawn in one OpenGL view. Every view
// owns one ("display_data"); the preferences own the one that keeps the
// user's defaults in "View Format" ("pref_display_data"). A view's settings
// start from the stored ones and follow later saves until the view's own
// settings are changed.
class CDisplayData : public QObject, public CDisplaySettings
{
    Q_OBJECT

public:
    explicit CDisplayData(QObject* parent = nullptr, const QString& name = QString());
    // A parentless object with the other's settings; no signals.
    CDisplayData(const CDisplayData& other);
    CDisplayData& operator=(const CDisplayData& other);

    // Releases the records shared by all objects (at program exit).
    static void FreeSharedRecords();

    // With readRegistry reads "View Format" into the shared record first
    // (false, nothing changed, when the store or the group cannot be
    // opened); then takes the shared record and notifies.
    bool LoadRegData(bool readRegistry);
    // Stores this object's settings (own) or the factory defaults; values
    // equal to their defaults are deleted. Emits regUpdated().
    bool SaveRegData(bool own);
    // The factory defaults (the per-view values stay); notifies.
    void LoadDefaultData();
    // The factory background colour, without signals.
    void ResetBackgroundColor();
    // Every setting but the per-view values; notifies. Null does nothing.
    void CopyFrom(const CDisplayData* other);
    bool operator==(const CDisplayData& other) const;
    bool operator!=(const CDisplayData& other) const { return !(*this == other); }

    void NotifyChanged();
    void ShowMessage(const QString& text, int timeout);
    bool TagExcluded(int atomicNumber) const { return MaskExcludes(m_TagMask, atomicNumber); }
    bool SymbolExcluded(int atomicNumber) const { return MaskExcludes(m_SymbolMask, atomicNumber); }
    bool DiffersFromRegistry() const;

    // The background as red, green, blue in 0..1 and alpha 1; white instead
    // while capturing an image that asks for a white background.
    void GetBackgroundColor(float color[4], bool capturing, bool whiteBackground) const;
    QString FontFilename() const { return m_FontFilename; }

    // Per view, set by the view itself; never stored, copied or compared.
    double m_MapRangeMin = 0.0;
    double m_MapRangeMax = 0.0;
    bool m_SurfacesShown = false;

public slots:
    // After the preferences saved: an unchanged object takes the new values.
    void RegUpdatedSlot();

signals:
    void dataChanged();
    void dataUpdated();
    void regUpdated();
    void message(const QString& text, int timeout);
    void message(const QString& text);

private:
    static bool MaskExcludes(int mask, int atomicNumber);
    CDisplaySettings& Settings() { return *this; }
    const CDisplaySettings& Settings() const { return *this; }
};

#endif
