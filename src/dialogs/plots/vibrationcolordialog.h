#ifndef VELORIX_DIALOGS_PLOTS_VIBRATIONCOLORDIALOG_H
#define VELORIX_DIALOGS_PLOTS_VIBRATIONCOLORDIALOG_H

#include "dialogs/surfaces/materialcolordialog.h"

class CGLColorScheme;
class CGLSphere;
class QCheckBox;
class QListWidget;
class RGBSelector;

// The preferences' "Vibration Colors" dialog: edits copies of the materials
// of the displacement vectors and of the dipole-derivative vector on a lit
// preview ball and writes them to the graphic defaults only on OK. The
// preferences dialog creates it once and keeps it; each showing starts
// again from the graphic defaults.
class VibrationColorDialog : public CMaterialColorDialog
{
    Q_OBJECT

public:
    // Rows of the vector-type list.
    enum VectorType { Displacement = 0, DipoleDerivative = 1 };

    VibrationColorDialog(QWidget* parent, CGraphicDefs* graphicDefs, const char* name = nullptr,
        bool modal = true, Qt::WindowFlags flags = {});
    ~VibrationColorDialog() override;

    void LoadMaterials() override;
    void StoreMaterials() override;
    void SetBackgroundColor(float red, float green, float blue, float alpha) override;

    const CGLMaterial& DisplacementMaterial() const { return m_displacement; }
    const CGLMaterial& DipoleMaterial() const { return m_dipole; }

    CGLSphere* Sphere() const { return m_sphere; }
    QListWidget* TypeList() const { return m_typeList; }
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
    void BuildControls();

    CGLMaterial m_displacement;
    CGLMaterial m_dipole;
    bool m_built = false;
    CGLSphere* m_sphere = nullptr;
    QListWidget* m_typeList = nullptr;
    CGLColorScheme* m_scheme = nullptr;
    QCheckBox* m_selectorBox = nullptr;
    RGBSelector* m_selector = nullptr;
};

#endif
