/*
 * Builds a row of bar, slider and text field for each of red, green and blue, and keeps them in
 * step with three stored integers. The field is the hub: a change of its text runs UpdateSlider,
 * which stores an accepted number, moves the slider, redraws bars and swatch and emits
 * colorChanged. A dragged slider gets there through UpdateInput, which rewrites the field; colours
 * set from code, the swatch or the original go through SetColor. The circle between slider and
 * field ends because Qt signals only real changes of value or text.
 */
#include "dialogs/preferences/rgbselector.h"

#include "graphics/widgets/glcolorbar.h"
#include "graphics/widgets/glcolorbutton.h"
#include "graphics/widgets/glcolorrect.h"
#include "utils/validators/intvalidator.h"
#include "utils/widgets/inputfield.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace {

struct ChannelNames
{
    const char* label;
    const char* box;
    const char* bar;
    const char* slider;
    const char* field;
    const char* warningLabel;
};

// Must stay in the order of the Channel enum: BuildControls uses one index for this table, the
// widget arrays and the grid row.
const ChannelNames Channels[3] = {
    { "Red", "red_vbox", "Red Color Bar", "red_slider", "red_input", "Red Component" },
    { "Green", "green_vbox", "Green Color Bar", "green_slider", "green_input", "Green Component" },
    { "Blue", "blue_vbox", "Blue Color Bar", "blue_slider", "blue_input", "Blue Component" },
};

} // namespace

RGBSelector::RGBSelector(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CGLColorSelector(parent, flags)
{
    setObjectName(QLatin1String(name));
    BuildControls();
}

void RGBSelector::BuildControls()
{
    // The constructor has already built the controls, so later calls from setVisible stop here; a
    // second pass would create a second set of widgets.
    if (m_built)
        return;
    m_built = true;
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);

    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("rgbselector_hLayout"));
    outer->setContentsMargins(5, 5, 5, 5);
    outer->setSpacing(5);
    m_grid = new QGridLayout();
    m_grid->setObjectName(QStringLiteral("rgbselector_gridLayout"));
    m_grid->setSpacing(5);
    m_grid->setColumnStretch(1, 1);
    outer->addLayout(m_grid);

    for (int channel = 0; channel < 3; ++channel) {
        const ChannelNames& names = Channels[channel];
        m_grid->addWidget(new QLabel(QString::fromLatin1(names.label), this), channel, 0);

        auto* box = new QWidget(this);
        box->setObjectName(QLatin1String(names.box));
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        m_bars[channel] = new CGLColorBar(box, names.bar);
        boxLayout->addWidget(m_bars[channel]);
        m_sliders[channel] = new QSlider(Qt::Horizontal, box);
        m_sliders[channel]->setObjectName(QLatin1String(names.slider));
        m_sliders[channel]->setRange(0, 255);
        // From 0, fifteen page steps reach 240 and the sixteenth is clamped to 255.
        m_sliders[channel]->setPageStep(16);
        m_sliders[channel]->setValue(0);
        m_sliders[channel]->setMinimumWidth(128);
        boxLayout->addWidget(m_sliders[channel]);
        m_grid->addWidget(box, channel, 1);

        m_fields[channel] = new RInputField(QStringLiteral("0"), this, 6, names.warningLabel, names.field);
        m_fields[channel]->setValidator(new RIntValidator(m_fields[channel], 0, 255, true, true));
        m_fields[channel]->setMinimumWidth(m_fields[channel]->sizeHint().width());
        m_grid->addWidget(m_fields[channel], channel, 2);
    }

    auto* right = new QVBoxLayout();
    right->setObjectName(QStringLiteral("rgbselector_hlayout"));
    right->setSpacing(5);
    outer->addLayout(right);
    right->addWidget(new QLabel(QStringLiteral("Currently Changed:"), this));
    m_newColor = new CGLColorRect(this, "New colorRect");
    m_newColor->setAcceptDrops(true);
    right->addWidget(m_newColor);
    right->addWidget(new QLabel(QStringLiteral("Original:"), this));
    m_originalColor = new CGLColorButton(this, "Old colorRect");
    right->addWidget(m_originalColor);

    // Measured only now because the hint depends on the three finished rows. A hint of 120 gives h
    // = 48, so both swatches become 96 by 48.
    const int h = int(0.4 * m_grid->sizeHint().height());
    m_newColor->setFixedSize(2 * h, h);
    m_originalColor->setFixedSize(2 * h, h);

    // Connected last: the slots touch all three bars and the swatch, which must exist before the
    // first signal arrives.
    connect(m_sliders[RedChannel], &QSlider::valueChanged, this, &RGBSelector::updateRedInput);
    connect(m_sliders[GreenChannel], &QSlider::valueChanged, this, &RGBSelector::updateGreenInput);
    connect(m_sliders[BlueChannel], &QSlider::valueChanged, this, &RGBSelector::updateBlueInput);
    connect(m_fields[RedChannel], &QLineEdit::textChanged, this, &RGBSelector::updateRedSlider);
    connect(m_fields[GreenChannel], &QLineEdit::textChanged, this, &RGBSelector::updateGreenSlider);
    connect(m_fields[BlueChannel], &QLineEdit::textChanged, this, &RGBSelector::updateBlueSlider);
    connect(m_originalColor, &QToolButton::clicked, this, &RGBSelector::restoreOriginalColor);
    connect(m_newColor, &CGLColorRect::colorChanged, this, &RGBSelector::updateRGBSelector);

    updateColorBars();
}

void RGBSelector::setVisible(bool visible)
{
    if (visible)
        BuildControls();
    CGLColorSelector::setVisible(visible);
}

// All three members are set before the first field, since each setText that changes a text redraws
// and announces the whole colour. Going from 0,0,0 to 10,20,30, the red field's signal already
// reports 10,20,30 and not 10,0,0.
void RGBSelector::SetColor(int red, int green, int blue)
{
    m_red = red;
    m_green = green;
    m_blue = blue;
    m_fields[RedChannel]->setText(QString::number(red));
    m_fields[GreenChannel]->setText(QString::number(green));
    m_fields[BlueChannel]->setText(QString::number(blue));
}

void RGBSelector::SetOriginalColor(float red, float green, float blue, float alpha)
{
    m_originalColor->SetColor(red, green, blue, alpha, false);
}

int& RGBSelector::ChannelValue(int channel)
{
    return channel == RedChannel ? m_red : channel == GreenChannel ? m_green : m_blue;
}

// Dragging to 40 stores 40 and writes "40" into the field, whose textChanged then runs
// UpdateSlider; the redraw and the announcement happen there, not here.
void RGBSelector::UpdateInput(int channel)
{
    ChannelValue(channel) = m_sliders[channel]->value();
    // The echo of a typed number leaves the field alone: rewriting it would
    // end the user's edit, and a refused entry would then return to the
    // half-typed number instead of the last accepted one.
    const QString text = QString::number(ChannelValue(channel));
    if (m_fields[channel]->text() != text)
        m_fields[channel]->setText(text);
}

void RGBSelector::UpdateSlider(int channel)
{
    // Every keystroke arrives here; only a text the field would accept may
    // reach the channel, so "300" on its way to being refused never does.
    RInputField* field = m_fields[channel];
    if (field->checkTextCopy(field->text()) == RInputField::TextAccepted) {
        bool ok = false;
        const int value = field->text().trimmed().toInt(&ok);
        if (ok)
            ChannelValue(channel) = value;
    }
    // Uses the stored channel, not the text, so an empty or refused entry leaves the slider on the
    // last accepted number.
    m_sliders[channel]->setValue(ChannelValue(channel));
    updateColorBars();
    updateColorSquare();
}

void RGBSelector::updateRedInput()
{
    UpdateInput(RedChannel);
}

void RGBSelector::updateGreenInput()
{
    UpdateInput(GreenChannel);
}

void RGBSelector::updateBlueInput()
{
    UpdateInput(BlueChannel);
}

void RGBSelector::updateRedSlider()
{
    UpdateSlider(RedChannel);
}

void RGBSelector::updateGreenSlider()
{
    UpdateSlider(GreenChannel);
}

void RGBSelector::updateBlueSlider()
{
    UpdateSlider(BlueChannel);
}

void RGBSelector::updateColorBars()
{
    // Each bar runs its own channel from 0 to 255 with the other two held. For 10,20,30 the red
    // bar goes from 0,20,30 to 255,20,30, so a change in one channel alters the other two bars.
    m_bars[RedChannel]->SetColorsRGB(0, m_green, m_blue, 255, m_green, m_blue);
    m_bars[GreenChannel]->SetColorsRGB(m_red, 0, m_blue, m_red, 255, m_blue);
    m_bars[BlueChannel]->SetColorsRGB(m_red, m_green, 0, m_red, m_green, 255);
}

void RGBSelector::updateColorSquare()
{
    m_newColor->SetColor(float(m_red) / 255.0f, float(m_green) / 255.0f, float(m_blue) / 255.0f, 1.0f, false);
    emit colorChanged();
}

// Expects at least three floats and cuts off the fraction after scaling: 0.5 becomes 127.
void RGBSelector::SetColorFromFractions(const float* rgb)
{
    SetColor(int(rgb[0] * 255.0f), int(rgb[1] * 255.0f), int(rgb[2] * 255.0f));
}

void RGBSelector::restoreOriginalColor()
{
    SetColorFromFractions(m_originalColor->Swatch()->ColorValues());
}

void RGBSelector::updateRGBSelector()
{
    SetColorFromFractions(m_newColor->ColorValues());
}
