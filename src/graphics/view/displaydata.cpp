/*
 * Keeps display settings in step with the group "View Format" of the application's settings store.
 * One table, DisplayFields, drives reading, writing and comparing, so the three agree on what a
 * setting is. The objects share one set of records: a save moves the last stored values to
 * previousRegistry, puts the new ones in registry and emits regUpdated(). A connected view then
 * compares itself with previousRegistry and, if equal, takes registry. The records must exist
 * before a load or save; the constructor makes them and FreeSharedRecords() drops them.
 */
#include "graphics/view/displaydata.h"

#include "dialogs/preferences/prefdata.h"
#include "main/app/appregistry.h"

#include <memory>

namespace {

const QString ViewFormatGroup = QStringLiteral("View Format");

// The records shared by every object: the factory defaults, the values last
// read from or written to "View Format", the ones before that, and whether
// a read succeeded.
struct SharedRecords
{
    CDisplaySettings defaults;
    CDisplaySettings registry;
    // Kept beside registry because a view hears of a save after registry has changed; comparing
    // with the old values shows whether the view was still unmodified.
    CDisplaySettings previousRegistry;
    bool loaded = false;
};

std::unique_ptr<SharedRecords>& SharedDisplayRecords()
{
    static std::unique_ptr<SharedRecords> records;
    return records;
}

// One stored value: its key and where it lives; exactly one pointer is set.
struct DisplayField
{
    // The helpers below fill this by position, so the order of the members must match their
    // initialiser lists.
    const char* key;
    double CDisplaySettings::*real;
    int CDisplaySettings::*integer;
    bool CDisplaySettings::*flag;
    QString CDisplaySettings::*text;
    unsigned int CDisplaySettings::*rgb;
    QColor CDisplaySettings::*colour;
};

DisplayField DisplayReal(const char* key, double CDisplaySettings::*m)
{
    return { key, m, nullptr, nullptr, nullptr, nullptr, nullptr };
}

DisplayField DisplayInt(const char* key, int CDisplaySettings::*m)
{
    return { key, nullptr, m, nullptr, nullptr, nullptr, nullptr };
}

DisplayField DisplayFlag(const char* key, bool CDisplaySettings::*m)
{
    return { key, nullptr, nullptr, m, nullptr, nullptr, nullptr };
}

DisplayField DisplayText(const char* key, QString CDisplaySettings::*m)
{
    return { key, nullptr, nullptr, nullptr, m, nullptr, nullptr };
}

DisplayField DisplayRgb(const char* key, unsigned int CDisplaySettings::*m)
{
    return { key, nullptr, nullptr, nullptr, nullptr, m, nullptr };
}

DisplayField DisplayColour(const char* key, QColor CDisplaySettings::*m)
{
    return { key, nullptr, nullptr, nullptr, nullptr, nullptr, m };
}

// In the stored order.
const DisplayField DisplayFields[] = {
    DisplayReal("Sphere Scale", &CDisplaySettings::m_SphereScale),
    DisplayReal("Alpha Blend", &CDisplaySettings::m_AlphaBlend),
    DisplayReal("Fog Range", &CDisplaySettings::m_FogRange),
    DisplayInt("Low Molecule Style", &CDisplaySettings::m_LowStyle),
    DisplayInt("Medium Molecule Style", &CDisplaySettings::m_MediumStyle),
    DisplayInt("High Molecule Style", &CDisplaySettings::m_HighStyle),
    DisplayInt("Surface Style", &CDisplaySettings::m_SurfaceStyle),
    DisplayInt("Surface IsoValue", &CDisplaySettings::m_SurfaceIsoValue),
    DisplayText("Font Filename", &CDisplaySettings::m_FontFilename),
    DisplayInt("Font Style", &CDisplaySettings::m_FontStyle),
    DisplayRgb("Font Color", &CDisplaySettings::m_FontColor),
    DisplayInt("Font Size", &CDisplaySettings::m_FontSize),
    DisplayInt("Static Quality", &CDisplaySettings::m_StaticQuality),
    DisplayInt("Dynamic Quality", &CDisplaySettings::m_DynamicQuality),
    DisplayInt("Molecule Clipping", &CDisplaySettings::m_MoleculeClipping),
    DisplayInt("Surface Clipping", &CDisplaySettings::m_SurfaceClipping),
    DisplayInt("Animation Delay", &CDisplaySettings::m_AnimationDelay),
    DisplayFlag("Static Smoothing", &CDisplaySettings::m_StaticSmoothing),
    DisplayFlag("Static Lighting", &CDisplaySettings::m_StaticLighting),
    DisplayFlag("Dynamic Smoothing", &CDisplaySettings::m_DynamicSmoothing),
    DisplayFlag("Dynamic Lighting", &CDisplaySettings::m_DynamicLighting),
    DisplayFlag("Fade Transparent", &CDisplaySettings::m_FadeTransparent),
    DisplayFlag("Cull Backfaces", &CDisplaySettings::m_CullBackfaces),
    DisplayFlag("Show Hydrogens", &CDisplaySettings::m_ShowHydrogens),
    DisplayFlag("Show Dummies", &CDisplaySettings::m_ShowDummies),
    DisplayFlag("Show Tags", &CDisplaySettings::m_ShowTags),
    DisplayFlag("Show Symbols", &CDisplaySettings::m_ShowSymbols),
    DisplayFlag("Show Bonds", &CDisplaySettings::m_ShowBonds),
    DisplayInt("Tag Mask", &CDisplaySettings::m_TagMask),
    DisplayInt("Symbol Mask", &CDisplaySettings::m_SymbolMask),
    DisplayFlag("Use VanDerWaals Radii", &CDisplaySettings::m_UseVanDerWaalsRadii),
    DisplayFlag("Use Bond Color", &CDisplaySettings::m_UseBondColor),
    DisplayFlag("Use Fog", &CDisplaySettings::m_UseFog),
    DisplayFlag("Show Cartesian Axes", &CDisplaySettings::m_ShowCartesianAxes),
    DisplayFlag("Show Stereochemistry", &CDisplaySettings::m_ShowStereochemistry),
    DisplayFlag("Show Positioning Tools", &CDisplaySettings::m_ShowPositioningTools),
    DisplayColour("Background Color", &CDisplaySettings::m_BackgroundColor),
};

// Colours are kept as 0xRRGGBB double words.
unsigned int RgbOf(const QColor& colour)
{
    // QColor::rgb() puts alpha in the top byte: QColor(128, 128, 204) gives 0xFF8080CC, and the
    // mask leaves 0x8080CC.
    return colour.rgb() & 0xFFFFFFu;
}

void ReadField(CAppRegistry* store, const DisplayField& f, CDisplaySettings& target, const CDisplaySettings& defaults)
{
    const QString name = QString::fromLatin1(f.key);
    // A pointer to member is null only when set so; one to the first member, m_SphereScale, still
    // tests true.
    if (f.real) {
        store->ReadDouble(name, &(target.*f.real), nullptr);
    } else if (f.integer) {
        store->ReadInt(name, &(target.*f.integer), nullptr);
    } else if (f.flag) {
        store->ReadBool(name, &(target.*f.flag), nullptr);
    } else if (f.text) {
        store->ReadString(name, target.*f.text, defaults.*f.text);
    } else if (f.rgb) {
        // Reading into a local copy leaves the target as it was when the read fails.
        unsigned int value = target.*f.rgb;
        if (store->ReadUInt(name, &value, nullptr))
            target.*f.rgb = value & 0xFFFFFFu;
    } else {
        // QColor(QRgb) ignores alpha and yields an opaque colour, so a colour read back equals the
        // same one built from red, green and blue.
        unsigned int value = 0;
        if (store->ReadUInt(name, &value, nullptr))
            target.*f.colour = QColor(QRgb(value & 0xFFFFFFu));
    }
}

// Hands over the default beside the value. The final else stands for a colour, which holds because
// exactly one pointer is set per row.
void WriteField(CAppRegistry* store, const DisplayField& f, const CDisplaySettings& source,
                const CDisplaySettings& defaults)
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

// Compares through DisplayFields, so a member missing from the table is neither stored nor noticed
// here. Doubles must match exactly.
bool CDisplaySettings::operator==(const CDisplaySettings& o) const
{
    for (const DisplayField& f : DisplayFields) {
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
    std::unique_ptr<SharedRecords>& shared = SharedDisplayRecords();
    if (!shared || !shared->loaded) {
        // Until "View Format" has been read, every new object tries again.
        shared.reset(new SharedRecords);
        Settings() = shared->defaults;
        // When the group cannot be opened, registry still holds the member initialisers, so the
        // object ends up with the factory settings and loaded stays false.
        shared->loaded = LoadRegData(true);
    }
    // A view follows the preferences' saves even when it was made before the
    // group existed (the first start), so that its first save reaches it.
    if (!parent || !parent->inherits("CPrefData")) {
        CPrefData* preferences = GlobalPrefData();
        if (preferences && preferences->GetDisplayData())
            connect(preferences->GetDisplayData(), &CDisplayData::regUpdated, this, &CDisplayData::RegUpdatedSlot);
    }
    if (SharedDisplayRecords())
        Settings() = SharedDisplayRecords()->registry;
}

// Sets up no connection, so a copy does not follow later saves, and the per-view values begin at
// their initialisers instead of the other's values.
CDisplayData::CDisplayData(const CDisplayData& other)
    : QObject(nullptr), CDisplaySettings(other)
{
}

// Goes through CopyFrom(), so assignment emits the change signals and leaves parent, object name
// and connections alone.
CDisplayData& CDisplayData::operator=(const CDisplayData& other)
{
    CopyFrom(&other);
    return *this;
}

// Later loads and saves fail with a warning until a new object is constructed.
void CDisplayData::FreeSharedRecords()
{
    SharedDisplayRecords().reset();
}

bool CDisplayData::LoadRegData(bool readRegistry)
{
    SharedRecords* shared = SharedDisplayRecords().get();
    if (!shared) {
        qWarning("CDisplayData::LoadRegData failed");
        return false;
    }
    if (readRegistry) {
        CAppRegistry* store = GlobalAppRegistry();
        // Fails before a record is touched, so registry and this object keep their values.
        if (!store->OpenGroup(ViewFormatGroup, false))
            return false;
        for (const DisplayField& f : DisplayFields)
            ReadField(store, f, shared->registry, shared->defaults);
        store->CloseAllKeys();
        // Both records agree after a read, so until the next save an object with the values just
        // read counts as unmodified.
        shared->previousRegistry = shared->registry;
    }
    Settings() = shared->registry;
    NotifyChanged();
    return true;
}

bool CDisplayData::SaveRegData(bool own)
{
    SharedRecords* shared = SharedDisplayRecords().get();
    if (!shared) {
        qWarning("CDisplayData::SaveRegData failed.");
        return false;
    }
    CAppRegistry* store = GlobalAppRegistry();
    if (!store->OpenGroup(ViewFormatGroup, true))
        return false;
    // The order matters: the outgoing values must be kept before registry is overwritten, or
    // RegUpdatedSlot() would compare views with the new values and take them for modified.
    shared->previousRegistry = shared->registry;
    // With own false the shared record and the store get the factory values while this object's
    // settings stay as they are.
    shared->registry = own ? Settings() : shared->defaults;
    for (const DisplayField& f : DisplayFields)
        WriteField(store, f, shared->registry, shared->defaults);
    store->CloseAllKeys();
    // Emitted last because directly connected slots run inside this call and read the shared
    // records.
    emit regUpdated();
    return true;
}

void CDisplayData::LoadDefaultData()
{
    if (!SharedDisplayRecords()) {
        qWarning("CDisplayData::LoadDefaultData() failed");
        return;
    }
    Settings() = SharedDisplayRecords()->defaults;
    NotifyChanged();
}

void CDisplayData::ResetBackgroundColor()
{
    // Takes the value from a fresh CDisplaySettings, so it works without the shared records.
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
    return SharedDisplayRecords() && Settings() != SharedDisplayRecords()->previousRegistry;
}

void CDisplayData::GetBackgroundColor(float color[4], bool capturing, bool whiteBackground) const
{
    if (capturing && whiteBackground) {
        color[0] = color[1] = color[2] = 1.0f;
    } else {
        // Channels 0 to 255 map to 0..1: the default blue of 204 becomes 0.8.
        color[0] = float(m_BackgroundColor.red()) / 255.0f;
        color[1] = float(m_BackgroundColor.green()) / 255.0f;
        color[2] = float(m_BackgroundColor.blue()) / 255.0f;
    }
    color[3] = 1.0f;
}

void CDisplayData::RegUpdatedSlot()
{
    // Example: registry held a sphere scale of 0.75 and the preferences save 0.9. A view still at
    // 0.75 equals previousRegistry and takes 0.9; a view set to 0.5 differs and stays. One
    // differing setting is enough to keep the whole set.
    if (!SharedDisplayRecords() || Settings() != SharedDisplayRecords()->previousRegistry)
        return; // changed for this view: it keeps its own settings
    // False, because registry already holds the saved values and the store need not be read again.
    LoadRegData(false);
}

// Mask 1 excludes hydrogen; mask 2 excludes hydrogen and carbon; other masks exclude nothing.
// Carbon (6) thus passes mask 1 but not mask 2.
bool CDisplayData::MaskExcludes(int mask, int atomicNumber)
{
    return (atomicNumber == 1 && (mask == 1 || mask == 2)) || (atomicNumber == 6 && mask == 2);
}
