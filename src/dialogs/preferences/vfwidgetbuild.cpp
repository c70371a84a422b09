/*
 * Creates the four tab pages of the display format editor, connects their controls and fills them
 * from a settings record. The constructor builds everything before it binds any settings, because
 * binding copies into the snapshot created during the build. Page builders store their widgets in
 * members, ConnectControls then routes the user's edits to setDataSlot, and FillControls carries
 * values the other way without setting off those edits. List positions and slider values are
 * stored as plain numbers, so the order of entries and the slider ranges are part of the settings'
 * meaning.
 */
#include "dialogs/preferences/vfwidget.h"

#include "dialogs/common/glfontwidget.h"
#include "graphics/view/displaydata.h"
#include "utils/validators/intvalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

const int FormatSpacing = 5;

QVBoxLayout* PageLayout(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(FormatSpacing, FormatSpacing, FormatSpacing, FormatSpacing);
    layout->setSpacing(FormatSpacing);
    return layout;
}

// The row has no parent; the caller must add it to a layout, which then takes ownership of it.
QHBoxLayout* FormatRow(const char* name = nullptr)
{
    auto* row = new QHBoxLayout;
    if (name)
        row->setObjectName(QLatin1String(name));
    row->setSpacing(FormatSpacing);
    return row;
}

// The range 0 to 100 serves as a percentage for the transparency slider, where setDataSlot divides
// by 100; the quality and clipping sliders are stored as they stand.
QSlider* NamedSlider(QWidget* parent, const char* name)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QLatin1String(name));
    slider->setRange(0, 100);
    slider->setPageStep(10);
    return slider;
}

QCheckBox* Box(const QString& text, QWidget* parent, const char* name = nullptr)
{
    auto* box = new QCheckBox(text, parent);
    if (name)
        box->setObjectName(QLatin1String(name));
    return box;
}

// setDataSlot stores the position of the chosen entry, so inserting or reordering entries changes
// what already stored settings select.
TComboBox* List(QWidget* parent, const char* name, const QStringList& entries)
{
    auto* list = new TComboBox(parent, name);
    list->insertStringList(entries);
    return list;
}

// The row "Fast", slider, "Realistic" and the two boxes of a quality group.
QGroupBox* QualityGroup(QWidget* parent, const QString& title, const char* name, QSlider*& slider,
                        const char* sliderName, QCheckBox*& smooth, const char* smoothName, QCheckBox*& light,
                        const char* lightName)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QLatin1String(name));
    auto* layout = PageLayout(group);
    QHBoxLayout* sliderRow = FormatRow();
    sliderRow->addWidget(new QLabel(QObject::tr("Fast"), group));
    // The slider and both boxes are handed back through reference parameters, so the caller's
    // members are set by the time ConnectControls uses them.
    slider = NamedSlider(group, sliderName);
    sliderRow->addWidget(slider);
    sliderRow->addWidget(new QLabel(QObject::tr("Realistic"), group));
    layout->addLayout(sliderRow);
    QHBoxLayout* boxRow = FormatRow();
    smooth = Box(QObject::tr("Smooth"), group, smoothName);
    light = Box(QObject::tr("Spotlight"), group, lightName);
    boxRow->addWidget(smooth);
    boxRow->addWidget(light);
    layout->addLayout(boxRow);
    return group;
}

// Serves both the molecule and the surface page. The frame name may be null, which leaves the
// frame unnamed; the slider needs a name and comes back through the last parameter.
QFrame* ClipFrame(QWidget* parent, const char* frameName, const char* sliderName, QSlider*& slider)
{
    auto* frame = new QFrame(parent);
    if (frameName)
        frame->setObjectName(QLatin1String(frameName));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(FormatSpacing);
    row->addWidget(new QLabel(QObject::tr("Z-Clip: (min)"), frame));
    slider = NamedSlider(frame, sliderName);
    row->addWidget(slider);
    row->addWidget(new QLabel(QObject::tr("(max)"), frame));
    return frame;
}

} // namespace

CVFWidget::CVFWidget(int viewKind, CDisplayData* data, QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_ViewKind(viewKind)
{
    if (name)
        setObjectName(QLatin1String(name));
    setFocusPolicy(Qt::StrongFocus);
    // Has to precede SetDisplayData, which copies the settings into m_Snapshot and would find it
    // null before the build.
    BuildControls();
    SetDisplayData(data);
}

// Runs once. The order matters: pages first, since ConnectControls uses their widgets; m_Built
// before the last step, since FillControls returns at once without it; and the snapshot before
// that same call, so that the controls show its values even when no settings are ever bound.
void CVFWidget::BuildControls()
{
    if (m_Built)
        return;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(FormatSpacing);
    m_Tabs = new QTabWidget(this);
    layout->addWidget(m_Tabs);
    // The pages are created without a parent; addTab gives them to the tab widget, which then owns
    // them.
    m_Tabs->addTab(BuildGeneralPage(), tr("General"));
    m_Tabs->addTab(BuildMoleculePage(), tr("Molecule"));
    m_Tabs->addTab(BuildTextPage(), tr("Text"));
    // Kept in a member because FillControls asks whether this page is enabled and in front.
    m_SurfacePage = BuildSurfacePage();
    m_Tabs->addTab(m_SurfacePage, tr("Surface"));
    m_Tabs->setCurrentIndex(0);
    ConnectControls();
    m_Built = true;
    m_Snapshot = new CDisplayData(this, QStringLiteral("save_data"));
    FillControls(m_Snapshot);
}

QWidget* CVFWidget::BuildGeneralPage()
{
    auto* page = new QWidget;
    QVBoxLayout* layout = PageLayout(page);
    layout->addWidget(QualityGroup(page, tr("Stationary Object Display"), "stationary_box", m_StaticQuality,
                                   "static_quality", m_StaticSmooth, "static_smooth", m_StaticLight,
                                   "static_light"));
    layout->addWidget(QualityGroup(page, tr("Moving Object Display"), "moving_box", m_DynamicQuality,
                                   "dynamic_quality", m_DynamicSmooth, "dynamic_smooth", m_DynamicLight,
                                   "dynamic_light"));

    QHBoxLayout* background = FormatRow();
    auto* backgroundLabel = new QLabel(tr("&Background Color:  "), page);
    m_BackgroundButton = new QToolButton(page);
    // Twice the label's height, so the button grows with the font in use at build time: a label 15
    // pixels high gives a button of 30 by 30.
    const int side = 2 * backgroundLabel->sizeHint().height();
    m_BackgroundButton->setFixedSize(side, side);
    backgroundLabel->setBuddy(m_BackgroundButton);
    background->addWidget(backgroundLabel);
    background->addWidget(m_BackgroundButton);
    background->addStretch();
    layout->addLayout(background);

    m_UseFog = Box(tr("Use Fog to Improve Depth Perception"), page);
    layout->addWidget(m_UseFog);
    QHBoxLayout* fogRow = FormatRow("fog_range_hbox");
    auto* fogBefore = new QLabel(tr("Fog has Zero Visibility at "), page);
    m_FogRange = new RInputField(QStringLiteral("100"), page, 5, "Fog Depth", "fog_range");
    // Limits the entry to whole numbers from 0 upwards. setDataSlot is stricter and stores only
    // values above zero.
    m_FogRange->setValidator(
        new RIntValidator(m_FogRange, 0, std::numeric_limits<int>::max(), false, true));
    auto* fogAfter = new QLabel(tr(" Angstroms"), page);
    fogRow->addWidget(fogBefore);
    fogRow->addWidget(m_FogRange);
    fogRow->addWidget(fogAfter);
    fogRow->addStretch();
    layout->addLayout(fogRow);
    // The three fog widgets start disabled to match the unchecked box. They follow toggled rather
    // than clicked, because toggled is also emitted when FillControls changes the box from code,
    // so the row stays right in both cases.
    for (QWidget* fogControl : {static_cast<QWidget*>(fogBefore), static_cast<QWidget*>(m_FogRange),
                                static_cast<QWidget*>(fogAfter)}) {
        fogControl->setEnabled(false);
        connect(m_UseFog, &QCheckBox::toggled, fogControl, &QWidget::setEnabled);
    }

    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("show_checkbox_grid"));
    grid->setSpacing(FormatSpacing);
    m_ShowHydrogens = Box(tr("Show Hydrogens"), page);
    m_ShowDummies = Box(tr("Show Dummies"), page);
    m_ShowTags = Box(tr("Show Labels"), page);
    m_ShowSymbols = Box(tr("Show Symbols"), page);
    m_ShowBonds = Box(tr("Show Bonds"), page);
    m_ShowAxes = Box(tr("Show Cartesian Axes"), page);
    m_ShowStereochemistry = Box(tr("Show Stereochemistry"), page);
    m_ShowPositioningTools = Box(tr("Show Positioning Tools"), page);
    const QCheckBox* const showBoxes[] = {m_ShowHydrogens, m_ShowDummies, m_ShowTags, m_ShowSymbols,
                                          m_ShowBonds, m_ShowAxes, m_ShowStereochemistry, m_ShowPositioningTools};
    // Two boxes to a row, in array order: index 4, "Show Bonds", lands in row 2, column 0, and
    // index 5, "Show Cartesian Axes", beside it in column 1.
    int index = 0;
    for (const QCheckBox* box : showBoxes) {
        grid->addWidget(const_cast<QCheckBox*>(box), index / 2, index % 2);
        ++index;
    }
    layout->addLayout(grid);
    layout->addStretch();
    return page;
}

QWidget* CVFWidget::BuildMoleculePage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setObjectName(QStringLiteral("molecule_grid"));
    grid->setContentsMargins(FormatSpacing, FormatSpacing, FormatSpacing, FormatSpacing);
    grid->setSpacing(FormatSpacing);
    // Shared by the three layer lists. The position is the stored style, so "Ball & Stick" is 0,
    // "Tube" 2 and "None" 4.
    const QStringList styles = {tr("Ball & Stick"), tr("Ball & Bond Type"), tr("Tube"), tr("Wireframe"), tr("None")};
    struct LayerRow
    {
        const char* label;
        const char* name;
        // Points at the member to fill, so that one loop can create the lists and set all three
        // members.
        TComboBox** list;
    };
    const LayerRow layers[] = {{"&High Layer:", "high_layer", &m_HighLayer},
                               {"&Medium Layer:", "med_layer", &m_MediumLayer},
                               {"&Low Layer:", "low_layer", &m_LowLayer}};
    // Counts on past the loop: the layers take rows 0 to 2, the two boxes 3 and 4, the delay 5,
    // the scale 6 and the clip frame 7.
    int row = 0;
    for (const LayerRow& layer : layers) {
        auto* label = new QLabel(tr(layer.label), page);
        *layer.list = List(page, layer.name, styles);
        label->setBuddy(*layer.list);
        grid->addWidget(label, row, 0);
        grid->addWidget(*layer.list, row, 1);
        ++row;
    }
    m_VanDerWaals = Box(tr("Use &van der Waals Radii"), page, "vanrad");
    grid->addWidget(m_VanDerWaals, row++, 0, 1, 2);
    m_UseBondColor = Box(tr("Use &Bond Color (Tube Bonds Only)"), page, "useBondColor");
    m_UseBondColor->setChecked(true);
    grid->addWidget(m_UseBondColor, row++, 0, 1, 2);

    QHBoxLayout* delay = FormatRow("animDelay_hbox");
    delay->addWidget(new QLabel(tr("Animation Delay (msec):  "), page));
    m_AnimationDelay = new RInputField(QStringLiteral("0"), page, 4, "Animation Delay in msec", "animationdelay");
    // No limits are passed here; setDataSlot itself ignores a negative delay and keeps the stored
    // one.
    m_AnimationDelay->setValidator(new RIntValidator(m_AnimationDelay));
    delay->addWidget(m_AnimationDelay);
    delay->addStretch();
    grid->addLayout(delay, row++, 0, 1, 2);

    QHBoxLayout* scale = FormatRow("scale_hbox");
    auto* scaleLabel = new QLabel(tr("&Scale Radii by "), page);
    m_SphereScale = new RInputField(QStringLiteral("75"), page, 3, "Sphere Scale", "sphere_scale");
    // A percentage from 0 to 200, stored as a factor from the field's whole number. Zero lies
    // within these limits, yet setDataSlot refuses it and shows the stored scale again.
    m_SphereScale->setValidator(new RIntValidator(m_SphereScale, 0, 200, false, true));
    scaleLabel->setBuddy(m_SphereScale);
    scale->addWidget(scaleLabel);
    scale->addWidget(m_SphereScale);
    scale->addWidget(new QLabel(QStringLiteral("%"), page));
    scale->addStretch();
    grid->addLayout(scale, row, 0, 1, 2);
    // The scale row takes the spare height, which pushes the clip frame to the bottom of the page.
    // The row number is advanced here and not in the line before, because both lines need the same
    // row.
    grid->setRowStretch(row++, 1);

    grid->addWidget(ClipFrame(page, "molclip_frame", "mol_clip", m_MoleculeClip), row, 0, 1, 2);
    return page;
}

QWidget* CVFWidget::BuildTextPage()
{
    auto* page = new QWidget;
    QVBoxLayout* layout = PageLayout(page);
    m_FontWidget = new GLFontWidget(page, "font_widget");
    layout->addWidget(m_FontWidget);
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("text_grid"));
    grid->setSpacing(FormatSpacing);
    // Both lists offer the same two choices, and their positions 0 and 1 are stored as the tag
    // mask and the symbol mask.
    const QStringList exclusions = {tr("None"), tr("C's and H's")};
    auto* tagLabel = new QLabel(tr("Exclude View &Labels:"), page);
    m_TagExclude = List(page, "label_exclude", exclusions);
    tagLabel->setBuddy(m_TagExclude);
    auto* symbolLabel = new QLabel(tr("Exclude View &Symbols:"), page);
    m_SymbolExclude = List(page, "symbol_exclude", exclusions);
    symbolLabel->setBuddy(m_SymbolExclude);
    grid->addWidget(tagLabel, 0, 0);
    grid->addWidget(m_TagExclude, 0, 1);
    grid->addWidget(symbolLabel, 1, 0);
    grid->addWidget(m_SymbolExclude, 1, 1);
    layout->addLayout(grid);
    layout->addStretch();
    return page;
}

QWidget* CVFWidget::BuildSurfacePage()
{
    auto* page = new QWidget;
    QVBoxLayout* layout = PageLayout(page);
    QHBoxLayout* format = FormatRow("sstyle_hbox");
    auto* formatLabel = new QLabel(tr("&Format:"), page);
    // transparentSlot compares the position with 2, so "Transparent" must stay the third entry.
    m_SurfaceStyle = List(page, "sstyle", {tr("Mesh"), tr("Solid"), tr("Transparent")});
    formatLabel->setBuddy(m_SurfaceStyle);
    format->addWidget(formatLabel);
    format->addWidget(m_SurfaceStyle);
    format->addStretch();
    layout->addLayout(format);

    // The opacity slider and the fade box are children of this group, so when transparentSlot
    // hides the group they disappear with it.
    m_TransparentBox = new QGroupBox(tr("Transparent Options"), page);
    m_TransparentBox->setObjectName(QStringLiteral("transparent_box"));
    QVBoxLayout* options = PageLayout(m_TransparentBox);
    QHBoxLayout* alpha = FormatRow();
    alpha->addWidget(new QLabel(tr("Transparent"), m_TransparentBox));
    m_Transparency = NamedSlider(m_TransparentBox, "clip");
    // A starting position only: no slot is connected yet, so nothing is stored, and FillControls
    // replaces it at the end of the build.
    m_Transparency->setValue(55);
    alpha->addWidget(m_Transparency);
    alpha->addWidget(new QLabel(tr("Opaque"), m_TransparentBox));
    options->addLayout(alpha);
    m_Fade = Box(tr("&Fade mapped surface values"), m_TransparentBox, "fade");
    options->addWidget(m_Fade);
    layout->addWidget(m_TransparentBox);

    QHBoxLayout* iso = FormatRow("sisoval_hbox");
    iso->addWidget(new QLabel(tr("IsoValues:"), page));
    m_IsoValues = List(page, "sisoval", {tr("Both"), tr("Positive Only"), tr("Negative Only")});
    iso->addWidget(m_IsoValues);
    iso->addStretch();
    layout->addLayout(iso);
    m_Cull = Box(tr("Hide Backside"), page, "cull");
    layout->addWidget(m_Cull);
    QHBoxLayout* clip = FormatRow("clip_layout");
    clip->addWidget(ClipFrame(page, nullptr, "surf_clip", m_SurfaceClip));
    layout->addLayout(clip);
    layout->addStretch();
    return page;
}

// Any edit runs the same slot, which writes the whole set of controls and not just the one that
// changed. The signals are chosen with FillControls in mind: clicked and activated come only from
// the user, while a slider's valueChanged also follows setValue and therefore has to be blocked
// during a fill.
void CVFWidget::ConnectControls()
{
    for (QSlider* slider : {m_StaticQuality, m_DynamicQuality, m_MoleculeClip, m_Transparency, m_SurfaceClip})
        connect(slider, &QSlider::valueChanged, this, &CVFWidget::setDataSlot);
    for (QCheckBox* box : {m_StaticSmooth, m_StaticLight, m_DynamicSmooth, m_DynamicLight, m_UseFog,
                           m_ShowHydrogens, m_ShowDummies, m_ShowTags, m_ShowSymbols, m_ShowBonds, m_ShowAxes,
                           m_ShowStereochemistry, m_ShowPositioningTools, m_VanDerWaals, m_UseBondColor, m_Fade,
                           m_Cull})
        connect(box, &QCheckBox::clicked, this, &CVFWidget::setDataSlot);
    for (TComboBox* list : {m_HighLayer, m_MediumLayer, m_LowLayer, m_TagExclude, m_SymbolExclude, m_SurfaceStyle,
                            m_IsoValues})
        connect(list, QOverload<int>::of(&QComboBox::activated), this, &CVFWidget::setDataSlot);
    for (RInputField* field : {m_FogRange, m_AnimationDelay, m_SphereScale})
        connect(field, &RInputField::textUpdated, this, &CVFWidget::setDataSlot);
    connect(m_FontWidget, &GLFontWidget::Changed, this, &CVFWidget::setDataSlot);
    // Needed beside setDataSlot, because the refill that would call transparentSlot is suppressed
    // while setDataSlot is writing; the options would otherwise not follow the user's choice.
    // Slots run in the order of connection, so the style is stored first.
    connect(m_SurfaceStyle, QOverload<int>::of(&QComboBox::activated), this, &CVFWidget::transparentSlot);
    connect(m_BackgroundButton, &QToolButton::clicked, this, &CVFWidget::BackgroundColorSlot);
}

// Shows the given settings without changing them. A null source means the snapshot, so unbinding
// or losing the settings still leaves meaningful values in the controls.
void CVFWidget::FillControls(const CDisplayData* source)
{
    if (!source)
        source = m_Snapshot;
    if (!source || !m_Built)
        return;
    const CDisplaySettings& s = *source;
    // Sliders and the font chooser announce programmatic changes; the other
    // controls only the user's.
    const QSignalBlocker fontBlocker(m_FontWidget);
    // The blocker lasts for one setValue. Without it the first slider would run setDataSlot in the
    // middle of the fill, and the old contents of the controls not yet reached would be written
    // into the bound settings.
    auto setSlider = [](QSlider* slider, int value) {
        const QSignalBlocker blocker(slider);
        slider->setValue(value);
    };
    setSlider(m_StaticQuality, s.m_StaticQuality);
    setSlider(m_DynamicQuality, s.m_DynamicQuality);
    setSlider(m_MoleculeClip, s.m_MoleculeClipping);
    setSlider(m_SurfaceClip, s.m_SurfaceClipping);
    // The nearest whole percent: the integer part would show 0.29 as 28 and
    // the next edit of any control would store that lower value.
    setSlider(m_Transparency, int(std::lround(s.m_AlphaBlend * 100.0)));
    m_StaticSmooth->setChecked(s.m_StaticSmoothing);
    m_StaticLight->setChecked(s.m_StaticLighting);
    m_DynamicSmooth->setChecked(s.m_DynamicSmoothing);
    m_DynamicLight->setChecked(s.m_DynamicLighting);
    m_UseFog->setChecked(s.m_UseFog);
    m_FogRange->setText(QString::number(s.m_FogRange, 'g', 6));
    m_ShowHydrogens->setChecked(s.m_ShowHydrogens);
    m_ShowDummies->setChecked(s.m_ShowDummies);
    m_ShowTags->setChecked(s.m_ShowTags);
    m_ShowSymbols->setChecked(s.m_ShowSymbols);
    m_ShowBonds->setChecked(s.m_ShowBonds);
    m_ShowAxes->setChecked(s.m_ShowCartesianAxes);
    m_ShowStereochemistry->setChecked(s.m_ShowStereochemistry);
    m_ShowPositioningTools->setChecked(s.m_ShowPositioningTools);
    m_HighLayer->setCurrentItem(s.m_HighStyle);
    m_MediumLayer->setCurrentItem(s.m_MediumStyle);
    m_LowLayer->setCurrentItem(s.m_LowStyle);
    m_VanDerWaals->setChecked(s.m_UseVanDerWaalsRadii);
    m_UseBondColor->setChecked(s.m_UseBondColor);
    m_AnimationDelay->setText(QString::number(s.m_AnimationDelay));
    m_SphereScale->setText(QString::number(std::lround(s.m_SphereScale * 100.0)));
    m_FontWidget->SetFontFile(s.m_FontFilename);
    m_FontWidget->SetRenderMode(s.m_FontStyle);
    // fromRgb ignores the top byte and returns an opaque colour, which fits the value that
    // setDataSlot stores without alpha: 0xFF0000 comes back as solid red.
    m_FontWidget->SetColor(QColor::fromRgb(QRgb(s.m_FontColor)));
    m_FontWidget->SetFontSize(s.m_FontSize);
    m_TagExclude->setCurrentItem(s.m_TagMask);
    m_SymbolExclude->setCurrentItem(s.m_SymbolMask);
    m_SurfaceStyle->setCurrentItem(s.m_SurfaceStyle);
    m_Fade->setChecked(s.m_FadeTransparent);
    m_IsoValues->setCurrentItem(s.m_SurfaceIsoValue);
    m_Cull->setChecked(s.m_CullBackfaces);
    FillBackgroundButton(s.m_BackgroundColor);
    // Setting the list from code does not emit activated, so the transparency options have to be
    // brought into line by hand.
    transparentSlot();
    // A disabled surface page must not stay in front; the first tab, "General", takes its place.
    if (!m_SurfacePage->isEnabled() && m_Tabs->currentWidget() == m_SurfacePage)
        m_Tabs->setCurrentIndex(0);
}

// Paints one plain square for the style's small icon size and one for its large size, so the icon
// has a pixmap at either size and need not scale one to the other.
void CVFWidget::FillBackgroundButton(const QColor& colour)
{
    QIcon icon;
    for (QStyle::PixelMetric metric : {QStyle::PM_SmallIconSize, QStyle::PM_LargeIconSize}) {
        const int side = style()->pixelMetric(metric);
        QPixmap swatch(side, side);
        swatch.fill(colour);
        icon.addPixmap(swatch);
    }
    m_BackgroundButton->setIcon(icon);
}

// Gives the pages a common minimum size, called from setFont because a new font changes their
// hints. Two passes are needed, as the largest size is known only after the last page: hints of
// 300 by 200 and 250 by 260 make 300 by 260 for both.
void CVFWidget::EqualizePageSizes()
{
    if (!m_Built)
        return;
    // A default QSize is -1 by -1, so the first page's hint always replaces it.
    QSize largest;
    for (int i = 0; i < m_Tabs->count(); ++i)
        largest = largest.expandedTo(m_Tabs->widget(i)->sizeHint());
    for (int i = 0; i < m_Tabs->count(); ++i)
        m_Tabs->widget(i)->setMinimumSize(largest);
}
