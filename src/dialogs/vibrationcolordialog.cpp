/*
 * Copies two vector colours from the graphic defaults into the dialog and back again; without
 * graphic defaults both directions do nothing.
 */
#include "dialogs/vibrationcolordialog.h"

VibrationColorDialog::VibrationColorDialog(
    QWidget* parent, CGraphicDefs* graphicDefs, const char* name, bool modal, Qt::WindowFlags flags)
    : CMaterialColorDialog(parent, graphicDefs, name, modal, flags, tr("Vibration Colors"))
{
    // Called here because a virtual call in the base constructor would not reach this override.
    LoadMaterials();
}

void VibrationColorDialog::LoadMaterials()
{
    if (!GraphicDefs())
        return;
    GraphicDefs()->GetVibVectorColor(m_displacement);
    GraphicDefs()->GetDipVectorColor(m_dipole);
}

void VibrationColorDialog::StoreMaterials()
{
    if (!GraphicDefs())
        return;
    GraphicDefs()->SetVibVectorColor(m_displacement);
    GraphicDefs()->SetDipVectorColor(m_dipole);
}
