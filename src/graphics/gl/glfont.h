#ifndef VELORIX_GRAPHICS_GL_GLFONT_H
#define VELORIX_GRAPHICS_GL_GLFONT_H

#include <QString>

#include <memory>

class FTFont;
class QByteArray;
class QGLContext;

// One text font of a context: a TrueType file rendered by FTGL in one of six
// styles (0 bitmap, 1 pixmap, 2 outline, 3 polygon, 4 extruded, 5 texture;
// any other counts as bitmap). A record whose file could not be loaded or
// sized stays cached without a font: it measures 0 and renders nothing.
class GLFont
{
public:
    GLFont();
    ~GLFont();
    GLFont(const GLFont&) = delete;
    GLFont& operator=(const GLFont&) = delete;

    bool operator<(const GLFont& other) const;

    double Advance(const QString& text) const;
    double Advance(const QByteArray& text) const;
    void Render(const QString& text) const;
    // Ascender plus descender, truncated.
    int Height() const;
    bool IsRaster() const { return style == 0 || style == 1; }
    bool IsVector() const { return !IsRaster(); }
    bool HasFont() const { return font != nullptr; }

    QString filePath;
    const QGLContext* context = nullptr;
    double depth = 0.0;
    int faceSize = 0;
    int style = 0;
    unsigned int color = 0; // 0xRRGGBB; part of the key only
    int resolution = 0;
    std::unique_ptr<FTFont> font;

private:
    friend class GLFontFactory;
    void Create();
};

class GLFontFactory
{
public:
    // A resolution of 0 means the screen's; an empty file name the default
    // font (data directory + "/fonts/profont.ttf").
    static GLFont* Get(const QGLContext* context, int style, int faceSize, const QString& fileName,
                       unsigned int color, int resolution, double depth);
    static void Free(const QGLContext* context);
    static int Count();
};

#endif
