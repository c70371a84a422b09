#ifndef VELORIX_DIALOGS_SURFACES_MATERIALCOLORDIALOG_H
#define VELORIX_DIALOGS_SURFACES_MATERIALCOLORDIALOG_H

#include "graphics/surfaces/graphicdefs.h"

#include <QDialog>
#include <QPointer>

class QPushButton;

// The frame shared by the preferences' material dialogs: copies of some
// materials of the graphic defaults, taken again whenever the dialog shows
// and on Cancel, written back on OK, and the background they are shown on.
// It holds the OK, Cancel and Default row; a subclass places its editing
// controls above it and shows Default when it offers one.
class CMaterialColorDialog : public QDialog
{
    Q_OBJECT

public:
    // Both do nothing without graphic defaults.
    virtual void LoadMaterials() = 0;
    virtual void StoreMaterials() = 0;
    virtual void SetBackgroundColor(float red, float green, float blue, float alpha);
    const float* BackgroundColor() const { return m_background; }

    void setVisible(bool visible) override;

public slots:
    void done(int result) override;

protected:
    // The subclass takes its first copies (LoadMaterials) in its own constructor.
    CMaterialColorDialog(QWidget* parent, CGraphicDefs* graphicDefs, const char* name, bool modal,
        Qt::WindowFlags flags, const QString& title);
    CGraphicDefs* GraphicDefs() const { return m_graphicDefs; }
    // Hidden until a subclass connects and shows it.
    QPushButton* DefaultButton() const { return m_defaultButton; }

private:
    QPointer<CGraphicDefs> m_graphicDefs;
    QPushButton* m_defaultButton = nullptr;
    float m_background[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
};

#endif
