#ifndef VELORIX_DIALOGS_SURFACECOLORDIALOG_H
#define VELORIX_DIALOGS_SURFACECOLORDIALOG_H

#include "graphics/graphicdefs.h"

#include <QDialog>
#include <QPointer>

// The preferences' "Surface Colors" dialog: holds copies of the positive and
// negative surface materials of every surface type and writes them to the
// graphic defaults on OK. The preferences dialog creates it once and keeps
// it. The editing controls are not built yet: the dialog shows the frame
// with OK and Cancel only.
class SurfaceColorDialog : public QDialog
{
    Q_OBJECT

public:
    SurfaceColorDialog(QWidget* parent, CGraphicDefs* graphicDefs, const char* name = nullptr,
        bool modal = true, Qt::WindowFlags flags = {});

    // Both do nothing without graphic defaults.
    void LoadMaterials();
    void StoreMaterials();
    void SetBackgroundColor(float red, float green, float blue, float alpha);

    const CGLMaterial& PositiveMaterial(int type) const { return m_positive[type]; }
    const CGLMaterial& NegativeMaterial(int type) const { return m_negative[type]; }
    const float* BackgroundColor() const { return m_background; }

    void setVisible(bool visible) override;

public slots:
    void done(int result) override;

private:
    CGLMaterial m_positive[CGraphicDefs::SurfaceTypeCount];
    CGLMaterial m_negative[CGraphicDefs::SurfaceTypeCount];
    QPointer<CGraphicDefs> m_graphicDefs;
    float m_background[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
};

#endif
