/*
 * Serves icons by size code or by use, and holds the colour arithmetic for their grey, disabled
 * and mono looks. A use is turned into a size code from the preferences, the code picks one of the
 * IconDict caches, and that cache calls back into IconKey and ApplyIconEffect here.
 * GlobalIconFactory creates the shared store and ties it to preference updates, after which
 * loadSizes announces changed sizes through sizeChanged.
 */
#include "icons/iconfactory.h"

#include "dialogs/preferences/prefdata.h"

#include <QApplication>
#include <QPalette>
#include <QPointer>

namespace {

// Indexed by size code 0 to 3. Code -1 is valid for a dictionary but has no pixel size, so it must
// not be used as an index here.
constexpr int SizeCodePixels[] = {16, 24, 32, 48};

QPointer<IconFactory>& IconFactoryInstance()
{
    static QPointer<IconFactory> instance;
    return instance;
}

bool IsValidSizeCode(int sizeCode)
{
    return sizeCode >= -1 && sizeCode <= 3;
}

// Stored sizes outside the four codes act as the smallest.
int CheckedSizeCode(int sizeCode)
{
    return sizeCode >= 0 && sizeCode <= 3 ? sizeCode : 0;
}

} // namespace

IconFactory::IconFactory(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("icon_factory"));
    // Dictionaries are stored one place up, since codes start at -1: code -1 is at 0 and code 3 at
    // 4.
    for (int code = -1; code <= 3; ++code)
        m_Dicts[code + 1] = std::make_unique<IconDict>(IconTable(code), code);
}

// The caches go with the store (the toolkit's destroyed() would reach a
// half-destroyed object).
IconFactory::~IconFactory()
{
    factoryDestroyedSlot();
}

// Returns null silently for an invalid code, whereas DictFor also warns and names the calling
// method.
IconDict* IconFactory::Dict(int sizeCode) const
{
    return IsValidSizeCode(sizeCode) ? m_Dicts[sizeCode + 1].get() : nullptr;
}

IconDict* IconFactory::DictFor(int sizeCode, const char* caller)
{
    if (IsValidSizeCode(sizeCode))
        return m_Dicts[sizeCode + 1].get();
    qWarning("IconFactory::%s invalid size %d", caller, sizeCode);
    return nullptr;
}

QPixmap IconFactory::findPixmap(int sizeCode, const QString& name, int variant)
{
    IconDict* dict = DictFor(sizeCode, "findPixmap");
    // An invalid size falls back to entry 1, which is size code 0, the 16 pixel icons. The add
    // methods have no such fallback and drop the picture.
    return (dict ? dict : m_Dicts[1].get())->findPixmap(name, variant);
}

QImage IconFactory::findImage(int sizeCode, const QString& name, int variant)
{
    IconDict* dict = DictFor(sizeCode, "findImage");
    return (dict ? dict : m_Dicts[1].get())->findImage(name, variant);
}

int IconFactory::SizeCodeForUse(int use) const
{
    if (use >= 0 && use < 3)
        return m_UseSizeCodes[use];
    // An unknown use gets code 2, the 32 pixel icons.
    return 2;
}

QPixmap IconFactory::findPixmapForUse(int use, const QString& name, int variant)
{
    return findPixmap(SizeCodeForUse(use), name, variant);
}

QImage IconFactory::findImageForUse(int use, const QString& name, int variant)
{
    return findImage(SizeCodeForUse(use), name, variant);
}

void IconFactory::addPixmap(int sizeCode, const QPixmap& pixmap, const QString& name)
{
    if (IconDict* dict = DictFor(sizeCode, "addPixmap"))
        dict->addPixmap(pixmap, name);
}

void IconFactory::addImage(int sizeCode, const QImage& image, const QString& name)
{
    if (IconDict* dict = DictFor(sizeCode, "addImage"))
        dict->addImage(image, name);
}

// Builds an icon with both sizes for the off and on states. An empty name adds nothing for its
// state, which leaves the choice of a substitute to QIcon.
QIcon IconFactory::makeIconSet(int smallUse, int largeUse, const QString& offName, const QString& onName)
{
    QIcon icon;
    const std::pair<const QString*, QIcon::State> states[] = {{&offName, QIcon::Off}, {&onName, QIcon::On}};
    for (const auto& state : states) {
        if (state.first->isEmpty())
            continue;
        for (int use : {smallUse, largeUse}) {
            icon.addPixmap(findPixmapForUse(use, *state.first, Normal), QIcon::Normal, state.second);
            // With the normal style on, normal icons are grey, so the plain picture is added for
            // the active mode to bring the colours back there.
            if (NormalStyle())
                icon.addPixmap(findPixmapForUse(use, *state.first, Plain), QIcon::Active, state.second);
            // Without this style no disabled picture is supplied, and Qt derives one from the
            // normal picture.
            if (DisabledStyle())
                icon.addPixmap(findPixmapForUse(use, *state.first, Disabled), QIcon::Disabled, state.second);
        }
    }
    return icon;
}

QIcon IconFactory::makePlainIconSet(int smallUse, int largeUse, const QString& offName, const QString& onName)
{
    QIcon icon;
    const std::pair<const QString*, QIcon::State> states[] = {{&offName, QIcon::Off}, {&onName, QIcon::On}};
    for (const auto& state : states) {
        if (state.first->isEmpty())
            continue;
        for (int use : {smallUse, largeUse})
            icon.addPixmap(findPixmapForUse(use, *state.first, Plain), QIcon::Normal, state.second);
    }
    return icon;
}

// Builds the name under which a picture is stored. The name open with size code 1 gives open_24;
// with style, in the disabled variant and with both styles on, it gives open_24_g_d_s. The plain
// variant never gets a style suffix.
QString IconFactory::IconKey(const QString& name, int sizeCode, int variant, bool withStyle)
{
    QString key = name;
    if (sizeCode >= 0 && sizeCode <= 3)
        key += QStringLiteral("_%1").arg(SizeCodePixels[sizeCode]);
    if (!withStyle)
        return key;
    if (variant == Normal && NormalStyle())
        key += QLatin1String("_g");
    else if (variant == Disabled && DisabledStyle())
        key += NormalStyle() ? QLatin1String("_g_d_s") : QLatin1String("_g_d");
    return key;
}

// Mixes a colour into the background by weight. A weight of 0.25 with channel 0 over 200 gives
// 0.75 * 200 = 150. With alpha weighting the pixel's own alpha scales the weight and the result is
// opaque; otherwise the alpha is kept.
QRgb IconFactory::BlendColor(QRgb color, QRgb background, double weight, bool alphaWeighting)
{
    double c = weight;
    if (alphaWeighting)
        c *= qAlpha(color) / 255.0;
    c = qBound(0.0, c, 1.0);
    auto channel = [c](int back, int front) {
        const int value = int((1.0 - c) * back + c * front);
        return value > 254 ? 255 : value < 0 ? 0 : value;
    };
    return qRgba(channel(qRed(background), qRed(color)), channel(qGreen(background), qGreen(color)),
                 channel(qBlue(background), qBlue(color)), alphaWeighting ? 255 : qAlpha(color));
}

void IconFactory::ApplyIconEffect(QImage& image, double weight, bool grey, bool stipple, bool alphaWeighting,
                                  bool whiteReplacement)
{
    if (image.isNull())
        return;
    const QPalette palette = QApplication::palette();
    const QRgb foreground = palette.color(QPalette::Disabled, QPalette::WindowText).rgb();
    const QRgb background = palette.color(QPalette::Disabled, QPalette::Window).rgb();
    auto transform = [&](QRgb color) {
        // Fully transparent pixels stay as they are; alpha weighting would turn them into opaque
        // background.
        if (qAlpha(color) == 0)
            return color;
        // Comes before the grey step, so the replaced colour is greyed as well. Only exact white
        // is replaced, and its alpha is kept.
        if (whiteReplacement && (color & 0xffffff) == 0xffffff)
            color = (foreground & 0xffffff) | (QRgb(qAlpha(color)) << 24);
        if (grey) {
            // The weights add up to 32, so white stays 255 and black 0; pure red becomes 11 * 255
            // / 32 = 87.
            const int level = (11 * qRed(color) + 16 * qGreen(color) + 5 * qBlue(color)) / 32;
            color = qRgba(level, level, level, qAlpha(color));
        }
        return BlendColor(color, background, weight, alphaWeighting);
    };
    // An indexed image is recoloured through its colour table, which leaves the pixel values alone
    // unless stippling is on.
    if (image.format() == QImage::Format_Indexed8) {
        QVector<QRgb> colors = image.colorTable();
        for (QRgb& color : colors)
            color = transform(color);
        if (stipple) {
            int clear = -1;
            for (int i = colors.size() - 1; i >= 0 && clear < 0; --i) {
                if (qAlpha(colors[i]) == 0)
                    clear = i;
            }
            if (clear < 0) {
                colors.append(qRgba(0, 0, 0, 0));
                clear = colors.size() - 1;
            }
            // The table goes in before the pixels, because setPixel needs the index to exist in
            // it.
            image.setColorTable(colors);
            for (int y = 0; y < image.height(); ++y) {
                // Row 0 starts at x = 1 and row 1 at x = 0, which hits the pixels with an odd x +
                // y, the same pattern as in the direct colour loop below.
                for (int x = (y + 1) % 2; x < image.width(); x += 2)
                    image.setPixel(x, y, uint(clear));
            }
        } else {
            image.setColorTable(colors);
        }
        return;
    }
    // The loop below reads scan lines as QRgb values, so other formats are converted first.
    // Stippling clears alpha and thus needs a format that has it.
    if (stipple && !image.hasAlphaChannel())
        image = image.convertToFormat(QImage::Format_ARGB32);
    else if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            line[x] = transform(line[x]);
            if (stipple && (x + y) % 2 == 1)
                line[x] = line[x] & 0x00ffffff;
        }
    }
}

// Takes the three sizes from the preferences. Codes and pixel sizes are all stored before
// sizeChanged goes out, so a receiver that asks for icons gets the new sizes; unchanged codes send
// no signal.
void IconFactory::loadSizes()
{
    const CPrefRecord& record = GlobalPrefData()->record;
    const int codes[3] = {CheckedSizeCode(record.m_MenuIconSize), CheckedSizeCode(record.m_ToolIconSize),
                          CheckedSizeCode(record.m_PaletteIconSize)};
    bool changed = false;
    for (int use = 0; use < 3; ++use) {
        changed = changed || codes[use] != m_UseSizeCodes[use];
        m_UseSizeCodes[use] = codes[use];
    }
    m_SmallIconPixels = SizeCodePixels[m_UseSizeCodes[MenuUse]];
    m_LargeIconPixels = SizeCodePixels[m_UseSizeCodes[ToolUse]];
    if (changed)
        emit sizeChanged();
}

void IconFactory::factoryDestroyedSlot()
{
    // Empties the dictionaries but keeps them, so the store can still answer lookups after this
    // call.
    for (auto& dict : m_Dicts)
        dict->Clear();
    if (IconFactoryInstance() == this)
        IconFactoryInstance() = nullptr;
}

IconFactory* GlobalIconFactory()
{
    if (!IconFactoryInstance()) {
        auto* factory = new IconFactory(QCoreApplication::instance());
        // Set before connecting and loading, so a nested call finds this store instead of making a
        // second one.
        IconFactoryInstance() = factory;
        QObject::connect(GlobalPrefData(), &CPrefData::dataUpdated, factory, &IconFactory::loadSizes);
        // The connection covers later updates only, so the current preferences are read once here.
        factory->loadSizes();
    }
    return IconFactoryInstance();
}
