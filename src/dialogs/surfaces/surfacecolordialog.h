#ifndef VELORIX_DIALOGS_SURFACES_SURFACECOLORDIALOG_H
#define VELORIX_DIALOGS_SURFACES_SURFACECOLORDIALOG_H

#include "dialogs/surfaces/materialcolordialog.h"

class CGLColorScheme;
class CGLSphere;
class QCheckBox;
class QListWidget;
class RGBSelector;

// The preferences' "Surface Colors" dialog: edits copies of the positive and
// negative surface materials of every surface type on a two-ball preview and
// writes the pairs it has shown or changed to the graphic defaults on OK.
// The preferences dialog creates it once and keeps it; each showing starts
// again from the graphic defaults.
class SurfaceColorDialog : public CMaterialColorDialog
{
    Q_OBJECT

public:
    SurfaceColorDialog(QWidget* parent, CGraphicDefs* graphicDefs, const char* name = nullptr,
        bool modal = true, Qt::WindowFlags flags = {});
    ~SurfaceColorDialog() override;

    // Loading clears every edited mark; storing writes the marked pairs.
    void LoadMaterials() override;
    void StoreMaterials() override;
    void SetBackgroundColor(float red, float green, float blue, float alpha) override;

    const CGLMaterial& PositiveMaterial(int type) const { return m_entries[type].positive; }
    const CGLMaterial& NegativeMaterial(int type) const { return m_entries[type].negative; }
    bool Edited(int type) const { return m_entries[type].edited; }

    CGLSphere* Sphere() const { return m_sphere; }
    QListWidget* TypeList() const { return m_typeList; }
    QListWidget* StyleList() const { return m_styleList; }
    CGLColorScheme* SchemeEditor() const { return m_scheme; }
    QCheckBox* SelectorBox() const { return m_selectorBox; }
    RGBSelector* Selector() const { return m_selector; }

    void setVisible(bool visible) override;

public slots:
    void setSchemeColorMaterial(int type);
    void updateSphere();
    void setColorSelector();
    void defaultSlot();

private:
    struct Entry
    {
        // Set once the pair has been shown or changed, so OK writes it back.
        bool edited = false;
        CGLMaterial positive;
        CGLMaterial negative;
    };

    void BuildControls();

    Entry m_entries[CGraphicDefs::SurfaceTypeCount];
    bool m_built = false;
    CGLSphere* m_sphere = nullptr;
    QListWidget* m_typeList = nullptr;
    QListWidget* m_styleList = nullptr;
    CGLColorScheme* m_scheme = nullptr;
    QCheckBox* m_selectorBox = nullptr;
    RGBSelector* m_selector = nullptr;
};

#endif
