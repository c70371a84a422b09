#ifndef VELORIX_DIALOGS_PREFERENCES_BONDCOLORDIALOG_H
#define VELORIX_DIALOGS_PREFERENCES_BONDCOLORDIALOG_H

#include "graphics/surfaces/graphicdefs.h"

#include <QDialog>
#include <QPointer>

class CGLColorScheme;
class CGLSphere;
class QCheckBox;
class QListWidget;
class RGBSelector;

// The preferences' "Bond Colors" dialog: edits copies of the bond material
// of each bond drawing style and writes them to the graphic defaults only on
// OK. The preferences dialog creates it once and keeps it; each showing
// starts again from the graphic defaults.
class BondColorDialog : public QDialog
{
    Q_OBJECT

public:
    BondColorDialog(QWidget* parent, CGraphicDefs* graphicDefs, const char* name = nullptr, bool modal = true,
                    Qt::WindowFlags flags = {});
    ~BondColorDialog() override;

    // Both do nothing without graphic defaults.
    void ReloadMaterials();
    void StoreMaterials();
    void SetBackgroundColor(float red, float green, float blue, float alpha);

    const CGLMaterial& Material(int style) const { return m_materials[style]; }
    QListWidget* StyleList() const { return m_styleList; }
    CGLColorScheme* SchemeEditor() const { return m_scheme; }
    CGLSphere* Sphere() const { return m_sphere; }
    QCheckBox* SelectorBox() const { return m_selectorBox; }
    RGBSelector* Selector() const { return m_selector; }

    void setVisible(bool visible) override;

public slots:
    void done(int result) override;
    void setSchemeColorMaterial(int style);
    void updateSphere();
    void setColorSelector();
    void defaultSlot();

private:
    void BuildControls();

    CGLMaterial m_materials[CGraphicDefs::BondStickCount];
    QPointer<CGraphicDefs> m_graphicDefs;
    bool m_built = false;
    CGLSphere* m_sphere = nullptr;
    QListWidget* m_styleList = nullptr;
    CGLColorScheme* m_scheme = nullptr;
    QCheckBox* m_selectorBox = nullptr;
    RGBSelector* m_selector = nullptr;
};

#endif
