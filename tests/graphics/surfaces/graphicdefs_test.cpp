// Graphic defaults: material records and colour schemes, the built-in
// surface, bond, vector and element materials, the pair a colour index
// selects, and the group "Graphic Defs", which keeps only what differs from
// the built-in values and reloads schemes as well as colours.

#include "graphics/gl/glmaterial.h"
#include "graphics/surfaces/graphicdefs.h"
#include "main/app/appregistry.h"

#include "testsupport.h"

#include <gtest/gtest.h>

namespace {

// Compares four consecutive floats in the order red, green, blue, alpha, so the pointer must reach
// at least four values. The checks do not stop the test, so a wrong colour is reported with every
// component that differs.
void ExpectColor(const float* colour, float red, float green, float blue, float alpha)
{
    EXPECT_FLOAT_EQ(colour[0], red);
    EXPECT_FLOAT_EQ(colour[1], green);
    EXPECT_FLOAT_EQ(colour[2], blue);
    EXPECT_FLOAT_EQ(colour[3], alpha);
}

TEST(GLMaterial, NewRecordIsOpaqueBlackAndCopiesAreIndependent)
{
    CGLMaterial material;
    for (const float* colour : { material.specular, material.diffuse, material.ambient, material.emission })
        ExpectColor(colour, 0, 0, 0, 1);
    EXPECT_EQ(material.scheme, 0);
    CGLMaterial copy = material;
    copy.SetDiffuse(0.5f, 0.25f, 0.125f, 1.0f);
    // The change was made to the copy after copying; the original still being black shows that the
    // two records hold separate arrays. The next check needs the comparison to notice a difference
    // in the diffuse colour alone.
    ExpectColor(material.diffuse, 0, 0, 0, 1);
    EXPECT_NE(copy, material);
}

TEST(GLMaterial, OneColourFollowsTheScheme)
{
    CGLMaterial shaded;
    // The scheme has to be set first, because SetMaterialColor chooses by it which components take
    // the colour. Here diffuse and ambient take 0.2, 0.4, 0.6, specular turns white and emission
    // stays black.
    shaded.scheme = CGLMaterial::TwoColorShaded;
    SetMaterialColor(shaded, 0.2f, 0.4f, 0.6f, 1.0f);
    ExpectColor(shaded.specular, 1, 1, 1, 1);
    ExpectColor(shaded.diffuse, 0.2f, 0.4f, 0.6f, 1);
    ExpectColor(shaded.ambient, 0.2f, 0.4f, 0.6f, 1);
    ExpectColor(shaded.emission, 0, 0, 0, 1);

    CGLMaterial flat;
    flat.scheme = CGLMaterial::OneColorFlat;
    SetMaterialColor(flat, 0.2f, 0.4f, 0.6f, 1.0f);
    ExpectColor(flat.specular, 0, 0, 0, 1);
    ExpectColor(flat.diffuse, 0, 0, 0, 1);
    ExpectColor(flat.emission, 0.2f, 0.4f, 0.6f, 1);
}

// The pair a surface colour index selects, by its positive diffuse colour
// and scheme.
struct PairCase
{
    int colorIndex;
    int scheme;
    float positive[3];
    float negative[3];
};

class SurfacePairTest : public ::testing::TestWithParam<PairCase>
{
};

TEST_P(SurfacePairTest, ColourIndexSelectsTheBuiltInPair)
{
    const PairCase& c = GetParam();
    CGraphicDefs defs;
    CGraphicDefs::SurfacePair pair = defs.SurfaceMaterials(c.colorIndex);
    EXPECT_EQ(pair.positive.scheme, c.scheme);
    ExpectColor(pair.positive.diffuse, c.positive[0], c.positive[1], c.positive[2], 1);
    ExpectColor(pair.negative.diffuse, c.negative[0], c.negative[1], c.negative[2], 1);
    // A three-colour material has an ambient of its own, grey 0.3 in the positive half. For the
    // other schemes the negative ambient is compared with the same numbers as the negative
    // diffuse, so the two must be equal.
    if (c.scheme == CGLMaterial::ThreeColorShaded)
        ExpectColor(pair.positive.ambient, 0.3f, 0.3f, 0.3f, 1);
    else
        ExpectColor(pair.negative.ambient, c.negative[0], c.negative[1], c.negative[2], 1);
}

// Indices 8, 9, 12 and -1 expect one and the same pair, 0.5, 0.5, 0.8 against 0, 0.8, 0.8, so an
// index above or below the ones with colours of their own still yields a defined pair.
INSTANTIATE_TEST_SUITE_P(Pairs, SurfacePairTest,
                         ::testing::Values(PairCase{ 0, 0, { 0.4f, 0, 0 }, { 0, 0.4f, 0 } },
                                           PairCase{ 1, 2, { 0.6f, 0, 0.4f }, { 0.6f, 0.4f, 0 } },
                                           PairCase{ 4, 2, { 0, 0.2f, 0.6f }, { 0, 0.6f, 0.2f } },
                                           PairCase{ 7, 0, { 0, 0, 0.8f }, { 0.8f, 0, 0 } },
                                           PairCase{ 8, 0, { 0.5f, 0.5f, 0.8f }, { 0, 0.8f, 0.8f } },
                                           PairCase{ 9, 0, { 0.5f, 0.5f, 0.8f }, { 0, 0.8f, 0.8f } },
                                           PairCase{ 12, 0, { 0.5f, 0.5f, 0.8f }, { 0, 0.8f, 0.8f } },
                                           PairCase{ -1, 0, { 0.5f, 0.5f, 0.8f }, { 0, 0.8f, 0.8f } }));

TEST(GraphicDefs, BuiltInBondVectorAndElementMaterials)
{
    CGraphicDefs defs;
    ExpectColor(defs.bondSticks[0].diffuse, 0.4f, 0.4f, 0.4f, 1);
    ExpectColor(defs.bondSticks[3].diffuse, 0.8f, 0.8f, 0.8f, 1);
    ExpectColor(defs.vibVector.diffuse, 0, 0.5f, 0.75f, 1);
    ExpectColor(defs.dipVector.ambient, 0.75f, 0.5f, 0, 1);
    EXPECT_DOUBLE_EQ(defs.sizes[0], 0.04);
    EXPECT_DOUBLE_EQ(defs.sizes[7], 0.2);
    // Oxygen: red 0.9, ball radius 0.55 in the element table.
    EXPECT_EQ(defs.ElementSymbol(8), QStringLiteral("O"));
    EXPECT_DOUBLE_EQ(defs.elements[8].radius, 0.55);
    CGLMaterial oxygen;
    defs.GetElementMaterial(8, oxygen);
    ExpectColor(oxygen.diffuse, 0.9f, 0, 0, 1);
    EXPECT_EQ(defs.ElementSymbol(115), QStringLiteral("?r"));
    EXPECT_EQ(defs.ElementSymbol(0), QStringLiteral("?"));
    EXPECT_EQ(defs.ElementSymbol(116), QStringLiteral("?"));

    for (int z : { 0, 117 }) {
        CGLMaterial material;
        // Scheme 3 and white are put in beforehand so that the checks can tell a material reset to
        // opaque black from one left untouched, which would pass if it started black.
        material.scheme = 3;
        material.SetDiffuse(1, 1, 1, 1);
        CGraphicDefs::DefaultElementColor(z, material);
        EXPECT_EQ(material.scheme, 0);
        ExpectColor(material.diffuse, 0, 0, 0, 1);
    }
    CGLMaterial red;
    red.SetDiffuse(1, 0, 0, 1);
    defs.SetElementMaterial(116, red); // outside 1..115: nothing
    defs.SetElementMaterial(0, red);
    defs.GetElementMaterial(0, red);
    // Reads the stored record itself rather than red, so the check does not depend on what
    // GetElementMaterial writes for index 0. A stored red would show as a diffuse red of 1.
    ExpectColor(defs.elements[0].material.diffuse, 0, 0, 0, 1);
}

TEST(GraphicDefs, CopyTakesEverythingAndItselfChangesNothing)
{
    CGraphicDefs source;
    source.positiveSurfaces[2].scheme = 4;
    source.elements[6].material.SetAmbient(0.1f, 0.2f, 0.3f, 1);
    CGraphicDefs target;
    target.CopyFrom(&source);
    EXPECT_EQ(target.positiveSurfaces[2].scheme, 4);
    EXPECT_EQ(target.elements[6].material, source.elements[6].material);
    // Neither copying an object onto itself nor passing a null source may disturb the values; the
    // scheme 4 taken over before has to survive both calls.
    target.CopyFrom(&target);
    target.CopyFrom(nullptr);
    EXPECT_EQ(target.positiveSurfaces[2].scheme, 4);
}

class GraphicDefsStoreTest : public ::testing::Test
{
protected:
    testsupport::ScopedSettingsStore m_store;
};

TEST_F(GraphicDefsStoreTest, OnlyChangedComponentsAreStored)
{
    CGraphicDefs defs;
    EXPECT_FALSE(defs.LoadRegData()); // no group yet
    ASSERT_TRUE(defs.SaveRegData());
    EXPECT_TRUE(m_store.ValueNames(QStringLiteral("Graphic Defs")).isEmpty());

    defs.positiveSurfaces[CGraphicDefs::MolecularOrbitalSurface].diffuse[0] = 0.9f;
    ASSERT_TRUE(defs.SaveRegData());
    EXPECT_EQ(m_store.ValueNames(QStringLiteral("Graphic Defs")),
              QStringList({ "SurfaceColor0 - diffuse - red" }));

    CGraphicDefs read;
    ASSERT_TRUE(read.LoadRegData());
    EXPECT_FLOAT_EQ(read.positiveSurfaces[0].diffuse[0], 0.9f);
    EXPECT_FLOAT_EQ(read.positiveSurfaces[0].ambient[0], 0.4f);
}

TEST_F(GraphicDefsStoreTest, ReloadRestoresStoredValuesAndBuiltInSchemes)
{
    CGraphicDefs defs;
    defs.dipVector.scheme = CGLMaterial::FourColorShaded;
    defs.elements[1].material.SetEmission(0.5f, 0, 0, 1);
    ASSERT_TRUE(defs.SaveRegData());

    // Edits as a cancelled colour dialog leaves them.
    defs.dipVector.scheme = CGLMaterial::OneColorFlat;
    defs.dipVector.SetSpecular(0.1f, 0.1f, 0.1f, 1);
    defs.bondSticks[2].scheme = CGLMaterial::TwoColorShaded;
    defs.elements[1].material.SetEmission(0, 0, 0.5f, 1);
    // Because the store holds just the differences, loading over an edited object must also bring
    // back what has no entry: the specular white of dipVector, the scheme of bondSticks[2] and the
    // zero blue of the hydrogen emission. Applying the stored values alone would leave those three
    // edits in place.
    ASSERT_TRUE(defs.LoadRegData());
    EXPECT_EQ(defs.dipVector.scheme, CGLMaterial::FourColorShaded);
    ExpectColor(defs.dipVector.specular, 1, 1, 1, 1);
    EXPECT_EQ(defs.bondSticks[2].scheme, CGLMaterial::OneColorShaded);
    ExpectColor(defs.elements[1].material.emission, 0.5f, 0, 0, 1);
    // Loading leaves the store as it was. The emission saved as 0.5, 0, 0, 1 gave one name, for
    // red, as the other three components equal the built-in values.
    EXPECT_EQ(m_store.ValueNames(QStringLiteral("Graphic Defs")),
              QStringList({ "DipVectorColor - scheme", "H - emission - red" }));
}

} // namespace
