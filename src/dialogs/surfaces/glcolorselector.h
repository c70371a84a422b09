#ifndef VELORIX_DIALOGS_SURFACES_GLCOLORSELECTOR_H
#define VELORIX_DIALOGS_SURFACES_GLCOLORSELECTOR_H

#include <QFrame>

// The base of colour selector panels that a colour-scheme editor can drive:
// it hands the panel the colour of its chosen button and reads the edited
// colour back whenever the panel emits colorChanged(). Owned by the dialog
// that embeds it.
class CGLColorSelector : public QFrame
{
    Q_OBJECT

public:
    explicit CGLColorSelector(QWidget* parent = nullptr, Qt::WindowFlags flags = {})
        : QFrame(parent, flags)
    {
    }

    // The colour being edited, each channel 0..255.
    virtual int Red() const = 0;
    virtual int Green() const = 0;
    virtual int Blue() const = 0;
    virtual void SetColor(int red, int green, int blue) = 0;
    // The colour the edit started from (RGBA 0..1), offered for restoring.
    virtual void SetOriginalColor(float red, float green, float blue, float alpha) = 0;

signals:
    void colorChanged();
};

#endif
