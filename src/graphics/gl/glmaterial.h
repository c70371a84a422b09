#ifndef VELORIX_GRAPHICS_GL_GLMATERIAL_H
#define VELORIX_GRAPHICS_GL_GLMATERIAL_H

// The colour of one lit object (a surface lobe, a bond stick, an element, a
// vector): the four OpenGL material terms as RGBA in 0..1, and the colour
// scheme that says which of them the user chooses. A plain value, copied
// freely.
struct CGLMaterial
{
    // The colour schemes, by their number in the scheme editor.
    enum ColorSchemeKind {
        OneColorShaded = 0,
        TwoColorShaded = 1,
        ThreeColorShaded = 2,
        FourColorShaded = 3,
        OneColorFlat = 4
    };

    float specular[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
    float diffuse[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
    float ambient[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
    float emission[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
    int scheme = OneColorShaded;

    void SetSpecular(float red, float green, float blue, float alpha);
    void SetDiffuse(float red, float green, float blue, float alpha);
    void SetAmbient(float red, float green, float blue, float alpha);
    void SetEmission(float red, float green, float blue, float alpha);

    // Colours and scheme equal, component by component.
    bool operator==(const CGLMaterial& other) const;
    bool operator!=(const CGLMaterial& other) const { return !(*this == other); }
};

// Derives the four terms from one colour under the material's scheme: the
// flat scheme shows the colour as emission on black, every shaded scheme as
// diffuse and ambient under a white highlight.
void SetMaterialColor(CGLMaterial& material, float red, float green, float blue, float alpha);

#endif
