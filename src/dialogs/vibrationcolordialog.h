#ifndef VELORIX_DIALOGS_VIBRATIONCOLORDIALOG_H
#define VELORIX_DIALOGS_VIBRATIONCOLORDIALOG_H

#include "graphics/graphicdefs.h"

#include <QDialog>
#include <QPointer>

// The preferences' "Vibration Colors" dialog: holds copies of the materials
// of the displacement vectors and of the dipole-derivative vector and
// writes them to the graphic defaults on OK. The preferences dialog creates
// it once and keeps it. The editing controls are not built yet: the dialog
// shows the frame with OK and Cancel only.
class VibrationColorDialog : public QDialog
{
    Q_OBJECT

public:
    VibrationColorDialog(QWidget* parent, CGraphicDefs* graphicDefs, const char* name = nullptr,
        bool modal = true, Qt::WindowFlags flags = {});

    // Both do nothing without graphic defaults.
    void LoadMaterials();
    void StoreMaterials();
    void SetBackgroundColor(float red, float green, float blue, float alpha);

    const CGLMaterial& DisplacementMaterial() const { return m_displacement; }
    const CGLMaterial& DipoleMaterial() const { return m_dipole; }
    const float* BackgroundColor() const { return m_background; }

    void setVisible(bool visible) override;

public slots:
    void done(int result) override;

private:
    CGLMaterial m_displacement;
    CGLMaterial m_dipole;
    QPointer<CGraphicDefs> m_graphicDefs;
    float m_background[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
};

#endif
