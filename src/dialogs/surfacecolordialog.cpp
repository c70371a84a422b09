/*
 * Moves one positive and one negative material per surface type between the graphic defaults and
 * this dialog's arrays; without graphic defaults, loading and storing do nothing.
 */
#include "dialogs/surfacecolordialog.h"

SurfaceColorDialog::SurfaceColorDialog(
    QWidget* parent, CGraphicDefs* graphicDefs, const char* name, bool modal, Qt::WindowFlags flags)
    : CMaterialColorDialog(parent, graphicDefs, name, modal, flags, tr("Surface Colors"))
{
    // A base class constructor cannot reach this override, so the first load is made here.
    LoadMaterials();
}

void SurfaceColorDialog::LoadMaterials()
{
    if (!GraphicDefs())
        return;
    for (int type = 0; type < CGraphicDefs::SurfaceTypeCount; ++type)
        GraphicDefs()->GetSurfaceColors(type, m_positive[type], m_negative[type]);
}

void SurfaceColorDialog::StoreMaterials()
{
    if (!GraphicDefs())
        return;
    for (int type = 0; type < CGraphicDefs::SurfaceTypeCount; ++type)
        GraphicDefs()->SetSurfaceColors(type, m_positive[type], m_negative[type]);
}
