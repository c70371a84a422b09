/*
 * Creates FTGL fonts on demand and shares them through one cache for the process.
 * GLFontFactory::Get fills a scratch record with the wanted properties, looks it up, and creates
 * and stores a new font when none matches. The cache owns the fonts, so the pointers Get returns
 * are valid until Free drops them. Fonts belong to a GL context, which Free makes current before
 * deleting.
 */
#include "graphics/gl/glfont.h"

#include "graphics/gl/glprimitives.h"
#include "main/app/gapp.h"
#include "utils/core/trace.h"

#include <FTGL/ftgl.h>
#include <QApplication>
#include <QDebug>
#include <QGLContext>
#include <QScreen>

#include <map>
#include <tuple>

namespace {

struct FontLess
{
    // Compares the records behind the pointers, so a scratch key can find a stored font with equal
    // properties.
    bool operator()(const GLFont* a, const GLFont* b) const { return *a < *b; }
};

struct FontCache
{
    // Each key points at the record its own entry owns. The compared fields must not change while
    // it is in the map, or the order breaks.
    std::map<const GLFont*, std::unique_ptr<GLFont>, FontLess> records;
    std::unique_ptr<GLFont> scratch;
    QString defaultPath;
    bool defaultPathSet = false;
    int screenResolution = 0;
};

FontCache& Fonts()
{
    // Never destroyed with the statics: FTGL frees in a current context, and
    // none is left then. RGLWidget::CleanUp empties it at exit.
    static auto* cache = new FontCache;
    return *cache;
}

int ScreenResolution()
{
    FontCache& cache = Fonts();
    // Read once and kept: a later change of screen or scaling has no effect on it. With no screen,
    // or a value of 0 or less, 72 is used.
    if (cache.screenResolution <= 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        cache.screenResolution = screen ? qRound(screen->logicalDotsPerInchY()) : 72;
        if (cache.screenResolution <= 0)
            cache.screenResolution = 72;
    }
    return cache.screenResolution;
}

QString ResolveFontPath(const QString& fileName)
{
    FontCache& cache = Fonts();
    const QString dataDir = GApp::AppDataDir();
    if (!cache.defaultPathSet) {
        // Set even when the data directory is empty, so the default path is worked out only once
        // and may stay empty.
        cache.defaultPathSet = true;
        if (!dataDir.isEmpty())
            cache.defaultPath = dataDir + QStringLiteral("/fonts/profont.ttf");
    }
    if (fileName.isEmpty())
        return cache.defaultPath;
    return dataDir.isEmpty() ? fileName : dataDir + QStringLiteral("/fonts/") + fileName;
}

} // namespace

GLFont::GLFont() = default;

GLFont::~GLFont() = default;

bool GLFont::operator<(const GLFont& other) const
{
    // The path decides first and the other properties break ties; two records equal in all of them
    // count as the same font.
    if (filePath != other.filePath)
        return filePath < other.filePath;
    return std::tie(context, depth, faceSize, style, color, resolution)
           < std::tie(other.context, other.depth, other.faceSize, other.style, other.color, other.resolution);
}

void GLFont::Create()
{
    const QByteArray path = filePath.toLocal8Bit();
    switch (style) {
    case 1: font = std::make_unique<FTPixmapFont>(path.constData()); break;
    case 2: font = std::make_unique<FTOutlineFont>(path.constData()); break;
    case 3: font = std::make_unique<FTPolygonFont>(path.constData()); break;
    case 4: font = std::make_unique<FTExtrudeFont>(path.constData()); break;
    case 5: font = std::make_unique<FTTextureFont>(path.constData()); break;
    // Style 0 and any number outside 1 to 5 give a bitmap font.
    default: font = std::make_unique<FTBitmapFont>(path.constData()); break;
    }
    if (font->Error()) {
        qWarning("Unable to create outline font: %s", path.constData());
        // A failure leaves font null; Advance and Height then return 0 and Render draws nothing,
        // so callers need no check of their own.
        font.reset();
        return;
    }
    font->Depth(float(depth));
    if (!font->FaceSize(unsigned(faceSize), unsigned(resolution))) {
        qWarning("Unable to set font face size %d", faceSize);
        font.reset();
    }
}

double GLFont::Advance(const QString& text) const
{
    return font ? double(font->Advance(text.toUtf8().constData())) : 0.0;
}

double GLFont::Advance(const QByteArray& text) const
{
    return font ? double(font->Advance(text.constData())) : 0.0;
}

void GLFont::Render(const QString& text) const
{
    if (font)
        font->Render(text.toUtf8().constData());
}

int GLFont::Height() const
{
    return font ? int(font->Ascender() + font->Descender()) : 0;
}

GLFont* GLFontFactory::Get(const QGLContext* context, int style, int faceSize, const QString& fileName,
                           unsigned int color, int resolution, double depth)
{
    FontCache& cache = Fonts();
    if (!cache.scratch)
        cache.scratch = std::make_unique<GLFont>();
    GLFont& key = *cache.scratch;
    key.filePath = ResolveFontPath(fileName);
    key.context = context;
    key.depth = depth;
    key.faceSize = faceSize;
    key.style = style;
    key.color = color;
    // Replaced before the lookup, so on a 96 dpi screen the values 0 and 96 share one font.
    key.resolution = resolution == 0 ? ScreenResolution() : resolution;
    auto it = cache.records.find(&key);
    if (it != cache.records.end())
        return it->second.get();
    auto record = std::make_unique<GLFont>();
    record->filePath = key.filePath;
    record->context = context;
    record->depth = depth;
    record->faceSize = faceSize;
    record->style = style;
    record->color = color;
    record->resolution = key.resolution;
    // A font that fails to load is stored all the same, so it isn't tried again on each call but
    // only after Free.
    record->Create();
    GLFont* result = record.get();
    // The raw pointer is taken before the move; the record stays at its address, so it serves as
    // both key and result.
    cache.records.emplace(result, std::move(record));
    return result;
}

void GLFontFactory::Free(const QGLContext* context)
{
    FontCache& cache = Fonts();
    int count = 0;
    for (auto it = cache.records.begin(); it != cache.records.end();) {
        GLFont* record = it->second.get();
        // A null context frees the fonts of all contexts.
        if (context && record->context != context) {
            ++it;
            continue;
        }
        // FTGL frees its glyph lists and textures in the current context.
        EnsureShareGroupCurrent(record->context);
        // Erasing deletes the font and returns the next entry, so the loop goes on without an
        // invalid iterator.
        it = cache.records.erase(it);
        ++count;
    }
    qCDebug(VelorixTrace).noquote() << QStringLiteral("GLFontFactory::Free() releasing %1 fonts.").arg(count);
}

int GLFontFactory::Count()
{
    return int(Fonts().records.size());
}
