/*
 * Shows and edits the colours of one or two materials under one of five colour schemes. A table
 * maps each scheme and button to the kind of colour edited, and small helpers read, write and
 * describe that kind. SetMaterials binds the targets and goes through setColorScheme, which
 * converts the materials, refreshes the buttons and emits colorChanged. A click reaches setButton,
 * which loads the attached selector or lets updateButtonColor run the colour dialog; a change
 * signalled by a button itself goes to dragDropSlot. Swatches and materials must agree, since
 * colours are copied in both directions.
 */
#include "dialogs/surfaces/glcolorscheme.h"

#include "dialogs/surfaces/glcolorselector.h"
#include "graphics/widgets/glcolorbutton.h"
#include "graphics/widgets/glcolorrect.h"
#include "utils/core/modalanswer.h"
#include "utils/widgets/combobox.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// The position here is the scheme number: it is the combo box index, the value stored in the
// material and the row of ButtonKinds, so the three must keep one order.
const char* const SchemeNames[5] = { "1-Color Shaded", "2-Color Shaded", "3-Color Shaded", "4-Color Shaded",
                                     "1-Color Flat" };

// DiffuseAmbientColor is one button that stands for two material colours; NoColor marks a button
// that the scheme keeps hidden.
enum ColorKind { NoColor, DiffuseAmbientColor, SpecularColor, DiffuseColor, AmbientColor, EmissionColor };

// What each of a side's four buttons edits under each scheme.
const ColorKind ButtonKinds[5][CGLColorScheme::ButtonsPerSide] = {
    { DiffuseAmbientColor, NoColor, NoColor, NoColor },
    { SpecularColor, DiffuseAmbientColor, NoColor, NoColor },
    { SpecularColor, DiffuseColor, AmbientColor, NoColor },
    { SpecularColor, DiffuseColor, AmbientColor, EmissionColor },
    { EmissionColor, NoColor, NoColor, NoColor },
};

// Whose colour a button edits, which decides the words of its tips.
enum TipSide { PlainSide, PositiveSide, NegativeSide };

// Plain texts affect the first four buttons only; a button of the second material is named
// negative in either case.
TipSide SideOf(int button, bool plainTexts)
{
    if (button >= CGLColorScheme::ButtonsPerSide)
        return NegativeSide;
    return plainTexts ? PlainSide : PositiveSide;
}

// NoColor yields an empty string before any side word is added, so a hidden button never gets a
// bare "positive " as its tip.
QString ShortTip(ColorKind kind, TipSide side)
{
    QString word;
    switch (kind) {
    case DiffuseAmbientColor: word = QStringLiteral("Diffuse/Ambient"); break;
    case SpecularColor: word = QStringLiteral("Specular"); break;
    case DiffuseColor: word = QStringLiteral("Diffuse"); break;
    case AmbientColor: word = QStringLiteral("Ambient"); break;
    case EmissionColor: word = QStringLiteral("Emission"); break;
    case NoColor: return QString();
    }
    switch (side) {
    case PositiveSide: return QStringLiteral("positive ") + word;
    case NegativeSide: return QStringLiteral("negative ") + word;
    case PlainSide: break;
    }
    return word;
}

QString LongTip(ColorKind kind, TipSide side)
{
    QString light;
    switch (kind) {
    case DiffuseAmbientColor: light = QStringLiteral("Diffuse and Ambient lights"); break;
    case SpecularColor: light = QStringLiteral("Specular light"); break;
    case DiffuseColor: light = QStringLiteral("Diffuse light"); break;
    case AmbientColor: light = QStringLiteral("Ambient light"); break;
    case EmissionColor: light = QStringLiteral("Emission light"); break;
    case NoColor: return QString();
    }
    switch (side) {
    case PositiveSide: return QStringLiteral("Adjust Positive ") + light;
    case NegativeSide: return QStringLiteral("Adjust Negative ") + light;
    case PlainSide: break;
    }
    return QStringLiteral("Adjust ") + light;
}

// The default branch serves DiffuseAmbientColor, for which the diffuse colour represents both.
// NoColor would land there too, so setColorScheme skips such buttons before asking.
const float* ColorOf(const CGLMaterial& material, ColorKind kind)
{
    switch (kind) {
    case SpecularColor: return material.specular;
    case AmbientColor: return material.ambient;
    case EmissionColor: return material.emission;
    default: return material.diffuse;
    }
}

// Reads four floats from c. NoColor writes nothing, which lets dragDropSlot pass every button
// through here, hidden ones included.
void WriteColor(CGLMaterial& material, ColorKind kind, const float* c)
{
    switch (kind) {
    case DiffuseAmbientColor:
        material.SetDiffuse(c[0], c[1], c[2], c[3]);
        material.SetAmbient(c[0], c[1], c[2], c[3]);
        break;
    case SpecularColor: material.SetSpecular(c[0], c[1], c[2], c[3]); break;
    case DiffuseColor: material.SetDiffuse(c[0], c[1], c[2], c[3]); break;
    case AmbientColor: material.SetAmbient(c[0], c[1], c[2], c[3]); break;
    case EmissionColor: material.SetEmission(c[0], c[1], c[2], c[3]); break;
    case NoColor: break;
    }
}

// The second side's buttons mirror the first side's.
ColorKind ColorKindOf(int scheme, int button)
{
    // Anything outside the table counts as a button without a colour. Inside it the column wraps:
    // scheme 1, button 5 gives column 5 % 4 = 1, the diffuse/ambient colour of the second
    // material.
    if (scheme < 0 || scheme > 4 || button < 0 || button >= CGLColorScheme::ButtonCount)
        return NoColor;
    return ButtonKinds[scheme][button % CGLColorScheme::ButtonsPerSide];
}

} // namespace

CGLColorScheme::CGLColorScheme(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QFrame(parent, flags)
{
    setObjectName(QLatin1String(name));
    // The object name selects the wording, so it has to be set first; just this one name turns on
    // the positive and negative texts.
    m_plainTexts = objectName() != QLatin1String("Surface Color Scheme");
    setFrameStyle(QFrame::Box | QFrame::Raised);
    BuildControls();
}

CGLColorScheme::~CGLColorScheme() = default;

void CGLColorScheme::BuildControls()
{
    // The constructor has already built the controls, so the later call from setVisible must stop
    // here instead of adding a second set.
    if (m_built)
        return;
    m_built = true;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);

    auto* schemeRow = new QHBoxLayout();
    schemeRow->addStretch(1);
    auto* label = new QLabel(QStringLiteral("Scheme:"), this);
    schemeRow->addWidget(label);
    m_combo = new TComboBox(this, "Color Scheme Selector");
    for (const char* scheme : SchemeNames)
        m_combo->insertItem(QString::fromLatin1(scheme));
    label->setBuddy(m_combo);
    schemeRow->addWidget(m_combo);
    schemeRow->addStretch(1);
    layout->addLayout(schemeRow);

    m_group = new QButtonGroup(this);
    m_group->setObjectName(QStringLiteral("Color Button Group"));
    m_group->setExclusive(true);
    auto* buttonRow = new QHBoxLayout();
    for (int i = 0; i < ButtonCount; ++i) {
        if (i == ButtonsPerSide) {
            // The second side's buttons stand apart at the right.
            buttonRow->addSpacing(32);
            buttonRow->addStretch(1);
        }
        m_buttons[i] = new CGLColorButton(this, "color button");
        m_buttons[i]->setFixedSize(32, 32);
        m_buttons[i]->setCheckable(true);
        m_buttons[i]->setAcceptDrops(true);
        m_buttons[i]->installEventFilter(this);
        // The group id equals the array index, so idClicked can hand its value straight to
        // setButton.
        m_group->addButton(m_buttons[i], i);
        buttonRow->addWidget(m_buttons[i]);
        connect(m_buttons[i], &CGLColorButton::colorChanged, this, &CGLColorScheme::dragDropSlot);
    }
    layout->addLayout(buttonRow);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("statusbar"));
    m_statusBar->setSizeGripEnabled(false);
    layout->addWidget(m_statusBar);

    // Both signals come from user action only. Code that calls setCurrentIndex or setChecked must
    // therefore call setColorScheme or setButton itself, as SetMaterials and setColorScheme do.
    connect(m_combo, QOverload<int>::of(&QComboBox::activated), this, &CGLColorScheme::setColorScheme);
    connect(m_group, &QButtonGroup::idClicked, this, &CGLColorScheme::setButton);
}

void CGLColorScheme::setVisible(bool visible)
{
    if (visible)
        BuildControls();
    QFrame::setVisible(visible);
}

bool CGLColorScheme::eventFilter(QObject* watched, QEvent* event)
{
    // The long texts of the buttons go to the panel's own status line while
    // the pointer is over them (the toolkit sends an empty tip on leaving).
    if (event->type() == QEvent::StatusTip
        && std::find(std::begin(m_buttons), std::end(m_buttons), watched) != std::end(m_buttons)) {
        m_statusBar->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        // Consuming the event stops the tip from travelling on to the parent widgets, where a main
        // window would show it in its own status bar.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

// Null when that side is not bound, so callers test the result before using it.
CGLMaterial* CGLColorScheme::MaterialOf(int button) const
{
    return button < ButtonsPerSide ? m_first : m_second;
}

QString CGLColorScheme::LongText(int button) const
{
    return LongTip(ColorKindOf(m_currentScheme, button), SideOf(button, m_plainTexts));
}

void CGLColorScheme::RestrictToOneColor()
{
    for (int scheme = 1; scheme < 5; ++scheme)
        m_combo->setSelectable(scheme, false);
    // This changes the displayed entry only; bound materials keep their scheme until
    // setColorScheme runs.
    m_combo->setCurrentIndex(0);
}

void CGLColorScheme::SetMaterials(CGLMaterial* first, CGLMaterial* second)
{
    m_first = first;
    // A second material is never kept without a first, so testing m_first is enough to know
    // whether anything is bound.
    m_second = first ? second : nullptr;
    if (!m_first)
        return;
    // Both numbers are set so that the following setColorScheme converts from a scheme to itself,
    // which only restores the fixed colours. If m_previousScheme still held the flat scheme of an
    // earlier binding, a shaded material would have its diffuse and ambient colours replaced by
    // its emission.
    m_previousScheme = m_currentScheme = std::clamp(m_first->scheme, 0, 4);
    m_combo->setCurrentIndex(m_currentScheme);
    setColorScheme(m_currentScheme);
}

void CGLColorScheme::ConvertMaterial(CGLMaterial& material, int oldScheme, int newScheme)
{
    // The copy is needed because targets are overwritten before they are used as sources: going
    // flat blackens diffuse first and then needs its old value for the emission.
    const CGLMaterial old = material;
    const float white[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
    const float black[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
    const auto set = [](float* target, const float* source) { std::copy(source, source + 4, target); };
    const int flat = CGLMaterial::OneColorFlat;
    if (newScheme == flat) {
        set(material.specular, black);
        set(material.diffuse, black);
        set(material.ambient, black);
        // From flat to flat the emission already is the visible colour, and diffuse is normally
        // black, so copying it would lose the colour.
        if (oldScheme != flat)
            set(material.emission, old.diffuse);
        return;
    }
    // Leaving the flat scheme, the emission is the one colour the user saw, so it moves to diffuse
    // and ambient. A red emission becomes red diffuse and ambient, with white specular and black
    // emission.
    if (oldScheme == flat) {
        set(material.specular, white);
        set(material.diffuse, old.emission);
        set(material.ambient, old.emission);
        set(material.emission, black);
        return;
    }
    // Between the shaded schemes: the one-colour scheme and anything coming
    // from it have the fixed white highlight; a scheme that ties ambient to
    // diffuse takes the old diffuse for both; only four colours keep an
    // emission.
    if (newScheme == CGLMaterial::OneColorShaded || oldScheme == CGLMaterial::OneColorShaded)
        set(material.specular, white);
    // Going from four colours to two, for example, keeps specular and diffuse, sets ambient to the
    // old diffuse and blackens the emission below.
    if (oldScheme >= CGLMaterial::ThreeColorShaded && newScheme <= CGLMaterial::TwoColorShaded)
        set(material.ambient, old.diffuse);
    if (!(oldScheme == CGLMaterial::FourColorShaded && newScheme == CGLMaterial::FourColorShaded))
        set(material.emission, black);
}

void CGLColorScheme::setColorScheme(int scheme)
{
    scheme = std::clamp(scheme, 0, 4);
    m_currentScheme = scheme;
    // Both sides are converted from the same m_previousScheme, which is why that member is
    // advanced only after this loop.
    for (CGLMaterial* material : { m_first, m_second }) {
        if (!material)
            continue;
        material->scheme = scheme;
        ConvertMaterial(*material, m_previousScheme, scheme);
    }
    // All buttons are cleared first, so those the new scheme does not use, or whose material is
    // missing, stay hidden and without tips.
    for (CGLColorButton* button : m_buttons) {
        button->hide();
        button->setToolTip(QString());
        button->setStatusTip(QString());
    }
    for (int i = 0; i < ButtonCount; ++i) {
        const CGLMaterial* material = MaterialOf(i);
        const ColorKind kind = ColorKindOf(scheme, i);
        if (!material || kind == NoColor)
            continue;
        const float* c = ColorOf(*material, kind);
        m_buttons[i]->SetColor(c[0], c[1], c[2], c[3], false);
        m_buttons[i]->show();
        const TipSide side = SideOf(i, m_plainTexts);
        m_buttons[i]->setToolTip(ShortTip(kind, side));
        // With a selector the status line names the chosen button instead.
        if (!m_selector)
            m_buttons[i]->setStatusTip(LongTip(kind, side));
    }
    emit colorChanged();
    m_previousScheme = scheme;
    if (m_selector && m_first) {
        // Button 0 has a colour in every scheme, so it is a valid choice after any change, whereas
        // the button chosen before may now be hidden. Checking it does not emit idClicked, hence
        // the direct call to setButton.
        m_buttons[0]->setChecked(true);
        m_currentButton = 0;
        setButton(0);
    }
}

void CGLColorScheme::LoadSelector(int index)
{
    if (!m_selector)
        return;
    const float* c = m_buttons[index]->Swatch()->ColorValues();
    m_loadingSelector = true;
    // The conversion truncates: 0.5 becomes 127, which would read back as about 0.498. The flag
    // around this call makes updateButtonColor return at once, so merely choosing a button does
    // not alter its material.
    m_selector->SetColor(int(c[0] * 255.0f), int(c[1] * 255.0f), int(c[2] * 255.0f));
    m_loadingSelector = false;
}

void CGLColorScheme::setButton(int index)
{
    if (index < 0 || index >= ButtonCount)
        return;
    m_currentButton = index;
    // Without a selector a click opens the colour dialog directly; with one, it only makes this
    // button the target of the selector's later edits.
    if (!m_selector) {
        updateButtonColor();
        return;
    }
    m_statusBar->showMessage(LongText(index));
    LoadSelector(index);
    const float* c = m_buttons[index]->Swatch()->ColorValues();
    // The starting colour is passed as the exact floats with alpha, not as the rounded channels
    // given to LoadSelector.
    m_selector->SetOriginalColor(c[0], c[1], c[2], c[3]);
}

void CGLColorScheme::updateButtonColor()
{
    CGLMaterial* material = MaterialOf(m_currentButton);
    if (m_loadingSelector || !material)
        return;
    CGLColorButton* button = m_buttons[m_currentButton];
    // Neither source below supplies an alpha, so an edited colour always ends up opaque.
    float colour[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
    if (m_selector) {
        colour[0] = float(m_selector->Red()) / 255.0f;
        colour[1] = float(m_selector->Green()) / 255.0f;
        colour[2] = float(m_selector->Blue()) / 255.0f;
    } else {
        QColorDialog dialog(button->Swatch()->Color(), this);
        dialog.setObjectName(QStringLiteral("color_dialog"));
        // Cancelling leaves swatch and material untouched and emits nothing.
        if (ExecModal(dialog) != QDialog::Accepted || !dialog.currentColor().isValid())
            return;
        const QColor chosen = dialog.currentColor();
        colour[0] = float(chosen.redF());
        colour[1] = float(chosen.greenF());
        colour[2] = float(chosen.blueF());
    }
    // Swatch and material are updated together, because dragDropSlot later writes the swatches
    // back into the materials.
    button->SetColor(colour[0], colour[1], colour[2], colour[3], false);
    WriteColor(*material, ColorKindOf(m_currentScheme, m_currentButton), colour);
    emit colorChanged();
}

void CGLColorScheme::dragDropSlot()
{
    if (!m_first)
        return;
    // The slot is not told which button changed, so it writes back every swatch, this time with
    // its own alpha. Hidden buttons have no colour kind and unbound sides no material, so both are
    // passed over.
    for (int i = 0; i < ButtonCount; ++i) {
        if (CGLMaterial* material = MaterialOf(i))
            WriteColor(*material, ColorKindOf(m_currentScheme, i), m_buttons[i]->Swatch()->ColorValues());
    }
    // The changed button may be the chosen one, so the selector is reloaded; its original colour
    // stays as setButton left it.
    LoadSelector(m_currentButton);
    emit colorChanged();
}

void CGLColorScheme::SetColorSelector(CGLColorSelector* selector)
{
    // The pointer is guarded: if the selector is destroyed it reads as null, and clicks then use
    // the colour dialog.
    m_selector = selector;
    if (selector) {
        for (CGLColorButton* button : m_buttons)
            button->setCheckable(true);
        m_currentButton = 0;
        m_buttons[0]->setChecked(true);
    } else {
        // An exclusive group keeps one button on; let go to turn it off.
        m_group->setExclusive(false);
        m_buttons[m_currentButton]->setChecked(false);
        m_group->setExclusive(true);
        m_statusBar->clearMessage();
        for (CGLColorButton* button : m_buttons)
            button->setCheckable(false);
    }
    // Status tips depend on whether a selector is attached, so the buttons are set up again. With
    // a selector and a bound material this also loads button 0; colorChanged is emitted either
    // way.
    setColorScheme(m_currentScheme);
}
