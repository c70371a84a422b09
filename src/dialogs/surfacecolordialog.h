#ifndef VELORIX_DIALOGS_SURFACECOLORDIALOG_H
#define VELORIX_DIALOGS_SURFACECOLORDIALOG_H

#include "dialogs/materialcolordialog.h"

// The preferences' "Surface Colors" dialog: holds copies of the positive and
// negative surface materials of every surface type and writes them to the
// graphic defaults on OK. The preferences dialog creates it once and keeps
// it.
class SurfaceColorDialog : public CMaterialColorDialog
{
    Q_OBJECT

public:
    SurfaceColorDialog(QWidget* parent, CGraphicDefs* graphicDefs, const char* name = nullptr,
        bool modal = true, Qt::WindowFlags flags = {});

    void LoadMaterials() override;
    void StoreMaterials() override;

    const CGLMaterial& PositiveMaterial(int type) const { return m_positive[type]; }
    const CGLMaterial& NegativeMaterial(int type) const { return m_negative[type]; }

private:
    CGLMaterial m_positive[CGraphicDefs::SurfaceTypeCount];
    CGLMaterial m_negative[CGraphicDefs::SurfaceTypeCount];
};

#endif
