#include "graphics/view/displaydata.h"

#include "dialogs/preferences/prefdata.h"
#include "main/app/appregistry.h"

#include <memory>

namespace {

const QString GroupName = QStringLiteral("View Format");

// The records shared by every object: the factory defaults, the values last
// read from or written to "View Format", the ones before that, and whether
// a read succeeded.
struct SharedRecords
{
    CDisplaySettings defaults;
    CDisplaySettings registry;
    CDisplaySettings previousRegistry;
    bool loaded = false;
};

std::unique_ptr<SharedRecords>& Shared()
{
    static std::unique_ptr<SharedRecords> records;
    return records;
}

// One stored value: its key and where it lives; exactly one pointer is set.
struct Field
{
    const char* key;
    double CDisplaySettings::*real;
    int CDisplaySettings::*integer;
    bool CDisplaySettings::*flag;
    QString CDisplaySettings::*text;
    unsigned int CDisplaySettings::*rgb;
    QColor CDisplaySettings::*colour;
};

Field Real(const char* key, double CDisplaySettings::*m) { return { key, m, nullptr, nullptr, nullptr, nullptr, nullptr }; }
Field Int(const char* key, int CDisplaySettings::*m) { return { key, nullptr, m, nullptr, nullptr, nullptr, nullptr }; }
Field Flag(const char* key, bool CDisplaySettings::*m) { return { key, nullptr, nullptr, m, nullptr, nullptr, nullptr }; }
Field Text(const char* key, QString CDisplaySettings::*m) { return { key, nullptr, nullptr, nullptr, m, nullptr, nullptr }; }
Field Rgb(const char* key, unsigned int CDisplaySettings::*m) { return { key, nullptr, nullptr, nullptr, nullptr, m, nullptr }; }
Field Colour(const char* key, QColor CDisplaySettings::*m) { return { key, nullptr, nullptr, nullptr, nullptr, nullptr, m }; }

// In the stored order.
const Field Fields[] = {
    Real("Sphere Scale", &CDisplaySettings::m_SphereScale),
    Real("Alpha Blend", &CDisplaySettings::m_AlphaBlend),
    Real("Fog Range", &CDisplaySettings::m_FogRange),
    Int("Low Molecule Style", &CDisplaySettings::m_LowStyle),
    Int("Medium Molecule Style", &CDisplaySettings::m_MediumStyle),
    Int("High Molecule Style", &CDisplaySettings::m_HighStyle),
    Int("Surface Style", &CDisplaySettings::m_SurfaceStyle),
    Int("Surface IsoValue", &CDisplaySettings::m_SurfaceIsoValue),
    Text("Font Filename", &CDisplaySettings::m_FontFilename),
    Int("Font Style", &CDisplaySettings::m_FontStyle),
    Rgb("Font Color", &CDisplaySettings::m_FontColor),
    Int("Font Size", &CDisplaySettings::m_FontSize),
    Int("Static Quality", &CDisplaySettings::m_StaticQuality),
    Int("Dynamic Quality", &CDisplaySettings::m_DynamicQuality),
    Int("Molecule Clipping", &CDisplaySettings::m_MoleculeClipping),
    Int("Surface Clipping", &CDisplaySettings::m_SurfaceClipping),
    Int("Animation Delay", &CDisplaySettings::m_AnimationDelay),
    Flag("Static Smoothing", &CDisplaySettings::m_StaticSmoothing),
    Flag("Static Lighting", &CDisplaySettings::m_StaticLighting),
    Flag("Dynamic Smoothing", &CDisplaySettings::m_DynamicSmoothing),
    Flag("Dynamic Lighting", &CDisplaySettings::m_DynamicLighting),
    Flag("Fade Transparent", &CDisplaySettings::m_FadeTransparent),
    Flag("Cull Backfaces", &CDisplaySettings::m_CullBackfaces),
    Flag("Show Hydrogens", &CDisplaySettings::m_ShowHydrogens),
    Flag("Show Dummies", &CDisplaySettings::m_ShowDummies),
    Flag("Show Tags", &CDisplaySettings::m_ShowTags),
    Flag("Show Symbols", &CDisplaySettings::m_ShowSymbols),
    Flag("Show Bonds", &CDisplaySettings::m_ShowBonds),
    Int("Tag Mask", &CDisplaySettings::m_TagMask),
    Int("Symbol Mask", &CDisplaySettings::m_SymbolMask),
    Flag("Use VanDerWaals Radii", &CDisplaySettings::m_UseVanDerWaalsRadii),
    Flag("Use Bond Color", &CDisplaySettings::m_UseBondColor),
    Flag("Use Fog", &CDisplaySettings::m_UseFog),
    Flag("Show Cartesian Axes", &CDisplaySettings::m_ShowCartesianAxes),
    Flag("Show Stereochemistry", &CDisplaySettings::m_ShowStereochemistry),
    Flag("Show Positioning Tools", &CDisplaySettings::m_ShowPositioningTools),
    Colour("Background Color", &CDisplaySettings::m_BackgroundColor),
};

// Colours are kept as 0xRRGGBB double words.
unsigned int RgbOf(const QColor& colour)
{
    return colour.rgb() & 0xFFFFFFu;
}

void ReadField(CAppRegistry* store, const Field& f, CDisplaySettings& target, const CDisplaySettings& defaults)
{
    const QString name = QString::fromLatin1(f.key);
    if (f.real) {
        store->ReadDouble(name, &(target.*f.real), nullptr);
    } else if (f.integer) {
        store->ReadInt(name, &(target.*f.integer), nullptr);
    } else if (f.flag) {
        store->ReadBool(name, &(target.*f.flag), nullptr);
    } else if (f.text) {
        store->ReadString(name, target.*f.text, defaults.*f.text);
    } else if (f.rgb) {
        unsigned int value = target.*f.rgb;
        if (store->ReadUInt(name, &value, nullptr))
            target.*f.rgb = value & 0xFFFFFFu;
    } else {
        unsigned int value = 0;
        if (store->ReadUInt(name, &value, nullptr))
            target.*f.colour = QColor(QRgb(value & 0xFFFFFFu));
    }
}

void WriteField(CAppRegistry* store, const Field& f, const CDisplaySettings& source, const CDisplaySettings& defaults)
{
    const QString name = QString::fromLatin1(f.key);
    if (f.real)
        store->WriteDouble(name, source.*f.real, defaults.*f.real);
    else if (f.integer)
        store->WriteInt(name, source.*f.integer, defaults.*f.integer);
    else if (f.flag)
        store->WriteBool(name, source.*f.flag, defaults.*f.flag);
    else if (f.text)
        store->WriteString(name, source.*f.text, defaults.*f.text);
    else if (f.rgb)
        store->WriteUInt(name, source.*f.rgb, defaults.*f.rgb);
    else
        store->WriteUInt(name, RgbOf(source.*f.colour), RgbOf(defaults.*f.colour));
}

} // namespace

bool CDisplaySettings::operator==(const CDisplaySettings& o) const
{
    for (const Field& f : Fields) {
        const bool same = f.real      ? this->*f.real == o.*f.real
                          : f.integer ? this->*f.integer == o.*f.integer
                          : f.flag    ? this->*f.flag == o.*f.flag
                          : f.text    ? this->*f.text == o.*f.text
                          : f.rgb     ? this->*f.rgb == o.*f.rgb
                                      : this->*f.colour == o.*f.colour;
        if (!same)
            return false;
    }
    return true;
}

CDisplayData::CDisplayData(QObject* parent, const QString& name)
    : QObject(parent)
{
    setObjectName(name);
    std::unique_ptr<SharedRecords>& shared = Shared();
    if (!shared || !shared->loaded) {
        // Until "View Format" has been read, every new object tries again.
        shared.reset(new SharedRecords);
        Settings() = shared->defaults;
        shared->loaded = LoadRegData(true);
    }
    // A view follows the preferences' saves even when it was made before the
    // group existed (the first start), so that its first save reaches it.
    if (!parent || !parent->inherits("CPrefData")) {
        CPrefData* preferences = GlobalPrefData();
        if (preferences && preferences->GetDisplayData())
            connect(preferences->GetDisplayData(), &CDisplayData::regUpdated, this, &CDisplayData::RegUpdatedSlot);
    }
    if (Shared())
        Settings() = Shared()->registry;
}

CDisplayData::CDisplayData(const CDisplayData& other)
    : QObject(nullptr), CDisplaySettings(other)
{
}

CDisplayData& CDisplayData::operator=(const CDisplayData& other)
{
    CopyFrom(&other);
    return *this;
}

void CDisplayData::FreeSharedRecords()
{
    Shared().reset();
}

bool CDisplayData::LoadRegData(bool readRegistry)
{
    SharedRecords* shared = Shared().get();
    if (!shared) {
        qWarning("CDisplayData::LoadRegData failed");
        return false;
    }
    if (readRegistry) {
        CAppRegistry* store = GlobalAppRegistry();
        if (!store->OpenGroup(GroupName, false))
            return false;
        for (const Field& f : Fields)
            ReadField(store, f, shared->registry, shared->defaults);
        store->CloseAllKeys();
        shared->previousRegistry = shared->registry;
    }
    Settings() = shared->registry;
    NotifyChanged();
    return true;
}

bool CDisplayData::SaveRegData(bool own)
{
    SharedRecords* shared = Shared().get();
    if (!shared) {
        qWarning("CDisplayData::SaveRegData failed.");
        return false;
    }
    CAppRegistry* store = GlobalAppRegistry();
    if (!store->OpenGroup(GroupName, true))
        return false;
    shared->previousRegistry = shared->registry;
    shared->registry = own ? Settings() : shared->defaults;
    for (const Field& f : Fields)
        WriteField(store, f, shared->registry, shared->defaults);
    store->CloseAllKeys();
    emit regUpdated();
    return true;
}

void CDisplayData::LoadDefaultData()
{
    if (!Shared()) {
        qWarning("CDisplayData::LoadDefaultData() failed");
        return;
    }
    Settings() = Shared()->defaults;
    NotifyChanged();
}

void CDisplayData::ResetBackgroundColor()
{
    m_BackgroundColor = CDisplaySettings().m_BackgroundColor;
}

void CDisplayData::CopyFrom(const CDisplayData* other)
{
    if (!other)
        return;
    Settings() = other->Settings();
    NotifyChanged();
}

bool CDisplayData::operator==(const CDisplayData& other) const
{
    return Settings() == other.Settings();
}

void CDisplayData::NotifyChanged()
{
    emit dataChanged();
    emit dataUpdated();
}

void CDisplayData::ShowMessage(const QString& text, int timeout)
{
    if (timeout > 0)
        emit message(text, timeout);
    else
        emit message(text);
}

bool CDisplayData::DiffersFromRegistry() const
{
    return Shared() && Settings() != Shared()->previousRegistry;
}

void CDisplayData::GetBackgroundColor(float color[4], bool capturing, bool whiteBackground) const
{
    if (capturing && whiteBackground) {
        color[0] = color[1] = color[2] = 1.0f;
    } else {
        color[0] = float(m_BackgroundColor.red()) / 255.0f;
        color[1] = float(m_BackgroundColor.green()) / 255.0f;
        color[2] = float(m_BackgroundColor.blue()) / 255.0f;
    }
    color[3] = 1.0f;
}

void CDisplayData::RegUpdatedSlot()
{
    if (!Shared() || Settings() != Shared()->previousRegistry)
        return; // changed for this view: it keeps its own settings
    LoadRegData(false);
}

bool CDisplayData::MaskExcludes(int mask, int atomicNumber)
{
    return (atomicNumber == 1 && (mask == 1 || mask == 2)) || (atomicNumber == 6 && mask == 2);
}
