/*
 * Fills the four RGBA terms of a material, either one at a time through the setters or together
 * from one colour through SetMaterialColor, which reads the scheme already stored in the material.
 * Values are stored unclamped.
 */
#include "graphics/gl/glmaterial.h"

#include <algorithm>

namespace {

void SetColor(float* target, float red, float green, float blue, float alpha)
{
    target[0] = red;
    target[1] = green;
    target[2] = blue;
    target[3] = alpha;
}

} // namespace

void CGLMaterial::SetSpecular(float red, float green, float blue, float alpha)
{
    SetColor(specular, red, green, blue, alpha);
}

void CGLMaterial::SetDiffuse(float red, float green, float blue, float alpha)
{
    SetColor(diffuse, red, green, blue, alpha);
}

void CGLMaterial::SetAmbient(float red, float green, float blue, float alpha)
{
    SetColor(ambient, red, green, blue, alpha);
}

void CGLMaterial::SetEmission(float red, float green, float blue, float alpha)
{
    SetColor(emission, red, green, blue, alpha);
}

// The floats are compared exactly, without a tolerance, so two colours that differ by a rounding
// step count as different.
bool CGLMaterial::operator==(const CGLMaterial& other) const
{
    return std::equal(specular, specular + 4, other.specular) && std::equal(diffuse, diffuse + 4, other.diffuse)
           && std::equal(ambient, ambient + 4, other.ambient) && std::equal(emission, emission + 4, other.emission)
           && scheme == other.scheme;
}

// Set the scheme first: changing it later derives nothing anew. All four terms are written in both
// branches, so no earlier colour survives a change of scheme.
void SetMaterialColor(CGLMaterial& material, float red, float green, float blue, float alpha)
{
    if (material.scheme == CGLMaterial::OneColorFlat) {
        material.SetSpecular(0.0f, 0.0f, 0.0f, 1.0f);
        material.SetDiffuse(0.0f, 0.0f, 0.0f, 1.0f);
        material.SetAmbient(0.0f, 0.0f, 0.0f, 1.0f);
        material.SetEmission(red, green, blue, alpha);
    } else {
        material.SetSpecular(1.0f, 1.0f, 1.0f, 1.0f);
        material.SetDiffuse(red, green, blue, alpha);
        material.SetAmbient(red, green, blue, alpha);
        material.SetEmission(0.0f, 0.0f, 0.0f, 1.0f);
    }
}
