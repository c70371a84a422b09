// The Image, Print and Movie pages of the preferences dialog: how a view is
// captured off-screen for image files, printing and movie frames. The three
// pages share one layout; "Use Pixel Buffers" moves on all three together.

#include "dialogs/preferences/prefdialog.h"

#include "utils/validators/intvalidator.h"
#include "utils/widgets/inputfield.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>

namespace {

// The values index Texts, so their order and the order of its rows must match.
enum CaptureKind { ImageCapture = 0, PrintCapture = 1, MovieCapture = 2 };

// The texts that differ between the three pages, by capture kind.
struct CaptureTexts
{
    const char* qualityTip;
    const char* genericTip;
    const char* grayTip;
    const char* pixelBufferTip;
};

// One row per CaptureKind value, in the same order: image, print, movie. A new kind needs its row
// at the matching position.
const CaptureTexts Texts[3] = {
    {"Adjust the quality of the atoms, bonds and other view objects in the saved image",
     "Check this box if saved images are black", "Check this box to save images in gray scale instead of color",
     "Uncheck this box if saved images appear corrupted"},
    {"Adjust the quality of the atoms, bonds and other view objects in the printed image",
     "Check this box if printed images are black", "Check this box to print images in gray scale instead of color",
     "Uncheck this box if printed images appear corrupted"},
    {"Adjust the quality of the atoms, bonds and other view objects in the movie frames",
     "Check this box if movie frames are black",
     "Check this box to save movie frames in gray scale instead of color",
     "Uncheck this box if movie frames appear corrupted"},
};

// A resolution or limit field: 1 to 12.
RInputField* NewFactorField(QWidget* parent, const char* name)
{
    // The field starts at 1, which means no enlargement, until a Load method puts in the stored
    // factor.
    auto* field = new RInputField(QStringLiteral("1"), parent, 3, "Resolution Factor", name);
    // The validator is given the field as its parent, so it is deleted along with it.
    field->setValidator(new RIntValidator(field, 1, 12, true, true));
    return field;
}

// A null tip leaves the box without a tool tip. Left alignment keeps the box at its natural width
// instead of stretching it across the page.
QCheckBox* CaptureCheckBox(const QString& text, const char* tip, QWidget* parent, QVBoxLayout* layout)
{
    auto* box = new QCheckBox(text, parent);
    if (tip)
        box->setToolTip(QString::fromLatin1(tip));
    layout->addWidget(box, 0, Qt::AlignLeft);
    return box;
}

// The field's validated text as a number; the stored value stays when it
// does not parse.
void ReadFactor(const RInputField* field, int& target)
{
    // toInt clears the flag for text that is not a decimal number, the empty string included. "4"
    // stores 4, while an empty text leaves a stored 2 as it was.
    bool parsed = false;
    const int value = field->validText().toInt(&parsed, 10);
    if (parsed)
        target = value;
}

} // namespace

// Fills the given CapturePage with the widgets that the Load and Apply methods use later. The kind
// goes into Texts without a range check, so it has to be 0, 1 or 2. The automatic box and the
// limit row are made for the print page alone, and the test of page.automatic near the end counts
// on that pointer being null for the others.
void CPrefDialog::BuildCapturePage(QFrame* frame, CapturePage& page, int kind)
{
    const CaptureTexts& texts = Texts[kind];
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(m_Spacing, m_Spacing, m_Spacing, m_Spacing);
    layout->setSpacing(m_Spacing);

    auto* quality = new QGroupBox(tr("Object Quality"), frame);
    auto* qualityRow = new QHBoxLayout(quality);
    qualityRow->addWidget(new QLabel(tr("Fast"), quality));
    page.quality = new QSlider(Qt::Horizontal, quality);
    page.quality->setObjectName(QStringLiteral("quality_slider"));
    // The slider clamps what it is given. A stored quality of 130 would show as 100, and applying
    // the page would then write 100 back.
    page.quality->setRange(0, 100);
    page.quality->setPageStep(10);
    page.quality->setValue(50);
    page.quality->setToolTip(QString::fromLatin1(texts.qualityTip));
    qualityRow->addWidget(page.quality);
    qualityRow->addWidget(new QLabel(tr("Realistic"), quality));
    layout->addWidget(quality);

    if (kind == PrintCapture) {
        page.automatic = CaptureCheckBox(tr("Automatically Increase Image Resolution"), nullptr, frame, layout);
        page.automatic->setObjectName(QStringLiteral("auto_resolution_box"));
        // Set before the toggled connections exist, so no slot reacts to it. The matching enabled
        // states are set by hand at the end of this method.
        page.automatic->setChecked(true);
        auto* limitRow = new QHBoxLayout;
        // Indents the limit row so that it reads as belonging to the automatic box above it.
        limitRow->addSpacing(20);
        page.limitLabel = new QLabel(tr("&Limit Image Enlargements to"), frame);
        page.limit = NewFactorField(frame, "limit_field");
        // The buddy makes the label's mnemonic, Alt+L, move the focus into the field.
        page.limitLabel->setBuddy(page.limit);
        page.limitSuffix = new QLabel(QStringLiteral("x"), frame);
        limitRow->addWidget(page.limitLabel);
        limitRow->addWidget(page.limit);
        limitRow->addWidget(page.limitSuffix);
        limitRow->addStretch();
        layout->addLayout(limitRow);
    }

    auto* resolutionRow = new QHBoxLayout;
    auto* resolutionLabel = new QLabel(tr("&Enlarge Width and Height by"), frame);
    page.resolution = NewFactorField(frame, "resolution_field");
    resolutionLabel->setBuddy(page.resolution);
    resolutionRow->addWidget(resolutionLabel);
    resolutionRow->addWidget(page.resolution);
    resolutionRow->addWidget(new QLabel(QStringLiteral("x"), frame));
    resolutionRow->addStretch();
    layout->addLayout(resolutionRow);

    page.whiteBackground = CaptureCheckBox(tr("White Background"), nullptr, frame, layout);
    page.genericPixelFormat = CaptureCheckBox(tr("Generic Pixel Format"), texts.genericTip, frame, layout);
    page.grayScale = CaptureCheckBox(tr("Gray Scale"), texts.grayTip, frame, layout);
    page.pixelBuffer = CaptureCheckBox(tr("Use Pixel Buffers"), texts.pixelBufferTip, frame, layout);
    page.pixelBuffer->setObjectName(QStringLiteral("pixel_buffer_box"));
    layout->addStretch();

    // The limit and the fixed enlargement exclude each other: with the automatic box checked the
    // limit row is live and the resolution field is greyed out, and unchecking it swaps the two.
    if (page.automatic) {
        // The list type is spelled out because the pointers have different types, labels and an
        // input field, from which a braced list could not deduce a common one.
        for (QWidget* w : std::initializer_list<QWidget*>{page.limitLabel, page.limit, page.limitSuffix})
            connect(page.automatic, &QCheckBox::toggled, w, &QWidget::setEnabled);
        connect(page.automatic, &QCheckBox::toggled, page.resolution, &QWidget::setDisabled);
        // The box is already checked by now, so no signal will do this first switch. The limit
        // widgets need nothing, as widgets start enabled.
        page.resolution->setEnabled(false);
    }
}

void CPrefDialog::BuildImagePage(QFrame* frame)
{
    BuildCapturePage(frame, m_Image, ImageCapture);
    // Connected to clicked, not toggled, because setChecked does not emit clicked. SetPixelBuffers
    // can thus set the three boxes without calling the slots again, and loading one page does not
    // overwrite the boxes of the other two.
    connect(m_Image.pixelBuffer, &QCheckBox::clicked, this, &CPrefDialog::UsePixelBufferSlot_Image);
}

void CPrefDialog::BuildPrintPage(QFrame* frame)
{
    BuildCapturePage(frame, m_Print, PrintCapture);
    connect(m_Print.pixelBuffer, &QCheckBox::clicked, this, &CPrefDialog::UsePixelBufferSlot_Printer);
}

void CPrefDialog::BuildMoviePage(QFrame* frame)
{
    BuildCapturePage(frame, m_Movie, MovieCapture);
    connect(m_Movie.pixelBuffer, &QCheckBox::clicked, this, &CPrefDialog::UsePixelBufferSlot_Movie);
}

// All three pages must have been built, since each box is used without a null test. The box the
// user clicked is set as well, which changes nothing.
void CPrefDialog::SetPixelBuffers(bool on)
{
    for (CapturePage* page : {&m_Image, &m_Print, &m_Movie})
        page->pixelBuffer->setChecked(on);
}

// A check box changes its state before it emits clicked, so isChecked() already gives the new
// state to pass on to the other pages.
void CPrefDialog::UsePixelBufferSlot_Image()
{
    SetPixelBuffers(m_Image.pixelBuffer->isChecked());
}

void CPrefDialog::UsePixelBufferSlot_Printer()
{
    SetPixelBuffers(m_Print.pixelBuffer->isChecked());
}

void CPrefDialog::UsePixelBufferSlot_Movie()
{
    SetPixelBuffers(m_Movie.pixelBuffer->isChecked());
}

void CPrefDialog::LoadImagePage()
{
    const CPrefRecord& r = m_WorkingCopy->record;
    m_Image.quality->setValue(r.m_ImageCaptureQuality);
    m_Image.resolution->setText(QString::number(r.m_ImageCaptureResolution));
    m_Image.whiteBackground->setChecked(r.m_ImageCaptureWhiteBackground);
    m_Image.genericPixelFormat->setChecked(r.m_ImageCaptureGenericPixelFormat);
    m_Image.grayScale->setChecked(r.m_ImageCaptureGrayScale);
    // Taken from the image page's own setting. The three stored values may differ, and the boxes
    // then differ too until the user clicks one of them.
    m_Image.pixelBuffer->setChecked(r.m_ImageCapturePixelBuffer);
}

// Needs the print page's extra widgets, so BuildPrintPage has to run first.
void CPrefDialog::LoadPrintPage()
{
    const CPrefRecord& r = m_WorkingCopy->record;
    m_Print.quality->setValue(r.m_PrinterCaptureQuality);
    m_Print.automatic->setChecked(r.m_PrinterCaptureAutoResolution);
    m_Print.limit->setText(QString::number(r.m_PrinterCaptureMaxResolution));
    m_Print.resolution->setText(QString::number(r.m_PrinterCaptureResolution));
    m_Print.whiteBackground->setChecked(r.m_PrinterCaptureWhiteBackground);
    m_Print.genericPixelFormat->setChecked(r.m_PrinterCaptureGenericPixelFormat);
    m_Print.grayScale->setChecked(r.m_PrinterCaptureGrayScale);
    m_Print.pixelBuffer->setChecked(r.m_PrinterCapturePixelBuffer);
    // setChecked does not signal when the state stays: set the rows here.
    const bool automatic = m_Print.automatic->isChecked();
    // The box is built checked, so a stored true causes no toggled signal. Setting the rows
    // directly gives the right result whether or not the state changed.
    for (QWidget* w : std::initializer_list<QWidget*>{m_Print.limitLabel, m_Print.limit, m_Print.limitSuffix})
        w->setEnabled(automatic);
    m_Print.resolution->setEnabled(!automatic);
}

void CPrefDialog::LoadMoviePage()
{
    const CPrefRecord& r = m_WorkingCopy->record;
    m_Movie.quality->setValue(r.m_MovieCaptureQuality);
    m_Movie.resolution->setText(QString::number(r.m_MovieCaptureResolution));
    m_Movie.whiteBackground->setChecked(r.m_MovieCaptureWhiteBackground);
    m_Movie.genericPixelFormat->setChecked(r.m_MovieCaptureGenericPixelFormat);
    m_Movie.grayScale->setChecked(r.m_MovieCaptureGrayScale);
    m_Movie.pixelBuffer->setChecked(r.m_MovieCapturePixelBuffer);
}

// Writes the three pages to the working copy in one go, so all of them must have been built.
// Sliders and boxes are copied as they stand, while the factor fields go through ReadFactor and
// may leave the old number in place.
void CPrefDialog::ApplyCapturePages()
{
    CPrefRecord& r = m_WorkingCopy->record;
    r.m_ImageCaptureQuality = m_Image.quality->value();
    ReadFactor(m_Image.resolution, r.m_ImageCaptureResolution);
    r.m_ImageCaptureWhiteBackground = m_Image.whiteBackground->isChecked();
    r.m_ImageCaptureGenericPixelFormat = m_Image.genericPixelFormat->isChecked();
    r.m_ImageCaptureGrayScale = m_Image.grayScale->isChecked();
    r.m_ImageCapturePixelBuffer = m_Image.pixelBuffer->isChecked();

    r.m_PrinterCaptureQuality = m_Print.quality->value();
    r.m_PrinterCaptureAutoResolution = m_Print.automatic->isChecked();
    // Both factors are read whichever of them is greyed out, so the one not in use keeps its
    // number for the next time the automatic box is switched.
    ReadFactor(m_Print.limit, r.m_PrinterCaptureMaxResolution);
    ReadFactor(m_Print.resolution, r.m_PrinterCaptureResolution);
    r.m_PrinterCaptureWhiteBackground = m_Print.whiteBackground->isChecked();
    r.m_PrinterCaptureGenericPixelFormat = m_Print.genericPixelFormat->isChecked();
    r.m_PrinterCaptureGrayScale = m_Print.grayScale->isChecked();
    r.m_PrinterCapturePixelBuffer = m_Print.pixelBuffer->isChecked();

    r.m_MovieCaptureQuality = m_Movie.quality->value();
    ReadFactor(m_Movie.resolution, r.m_MovieCaptureResolution);
    r.m_MovieCaptureWhiteBackground = m_Movie.whiteBackground->isChecked();
    r.m_MovieCaptureGenericPixelFormat = m_Movie.genericPixelFormat->isChecked();
    r.m_MovieCaptureGrayScale = m_Movie.grayScale->isChecked();
    r.m_MovieCapturePixelBuffer = m_Movie.pixelBuffer->isChecked();
}
