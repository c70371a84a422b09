#ifndef VELORIX_DIALOGS_PREFERENCES_RGBSELECTOR_H
#define VELORIX_DIALOGS_PREFERENCES_RGBSELECTOR_H

#include "dialogs/surfaces/glcolorselector.h"

class CGLColorBar;
class CGLColorButton;
class CGLColorRect;
class QGridLayout;
class QSlider;
class RInputField;

// Edits one colour as red, green and blue channels 0..255, each by a slider
// over a bar that shows where it leads and by a field; shows the colour
// beside the one it started from, which one click restores. The colour
// dialogs embed it and hand it to their colour-scheme editor.
class RGBSelector : public CGLColorSelector
{
    Q_OBJECT

public:
    explicit RGBSelector(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    int Red() const override { return m_red; }
    int Green() const override { return m_green; }
    int Blue() const override { return m_blue; }
    // Writes the channels into the fields, which move the sliders, redraw
    // the bars and the swatch and announce the colour.
    void SetColor(int red, int green, int blue) override;
    void SetOriginalColor(float red, float green, float blue, float alpha) override;

    CGLColorBar* ColorBar(int channel) const { return m_bars[channel]; }
    QSlider* Slider(int channel) const { return m_sliders[channel]; }
    RInputField* Field(int channel) const { return m_fields[channel]; }
    CGLColorRect* NewColorRect() const { return m_newColor; }
    CGLColorButton* OriginalColorButton() const { return m_originalColor; }

    void setVisible(bool visible) override;

public slots:
    void showSlot() { show(); }
    void updateRedInput();
    void updateGreenInput();
    void updateBlueInput();
    void updateRedSlider();
    void updateGreenSlider();
    void updateBlueSlider();
    void updateColorBars();
    void updateColorSquare();
    void restoreOriginalColor();
    void updateRGBSelector();

private:
    enum Channel { RedChannel = 0, GreenChannel = 1, BlueChannel = 2 };

    void BuildControls();
    int& ChannelValue(int channel);
    void UpdateInput(int channel);
    void UpdateSlider(int channel);
    void SetColorFromFractions(const float* rgb);

    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    bool m_built = false;
    QGridLayout* m_grid = nullptr;
    CGLColorBar* m_bars[3] = {};
    QSlider* m_sliders[3] = {};
    RInputField* m_fields[3] = {};
    CGLColorRect* m_newColor = nullptr;
    CGLColorButton* m_originalColor = nullptr;
};

#endif
