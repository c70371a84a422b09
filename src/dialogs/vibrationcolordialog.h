#ifndef VELORIX_DIALOGS_VIBRATIONCOLORDIALOG_H
#define VELORIX_DIALOGS_VIBRATIONCOLORDIALOG_H

#include "dialogs/materialcolordialog.h"

// The preferences' "Vibration Colors" dialog: holds copies of the materials
// of the displacement vectors and of the dipole-derivative vector and
// writes them to the graphic defaults on OK. The preferences dialog creates
// it once and keeps it.
class VibrationColorDialog : public CMaterialColorDialog
{
    Q_OBJECT

public:
    VibrationColorDialog(QWidget* parent, CGraphicDefs* graphicDefs, const char* name = nullptr,
        bool modal = true, Qt::WindowFlags flags = {});

    void LoadMaterials() override;
    void StoreMaterials() override;

    const CGLMaterial& DisplacementMaterial() const { return m_displacement; }
    const CGLMaterial& DipoleMaterial() const { return m_dipole; }

private:
    CGLMaterial m_displacement;
    CGLMaterial m_dipole;
};

#endif
