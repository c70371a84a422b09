/*
 * Builds a row of labelled controls for font file, size, render style and colour, and keeps the
 * chosen values beside them. User actions arrive in the slots, which read the control and hand the
 * value to the matching setter. The setters are the one place where a value is checked, stored,
 * written back to its control and announced with Changed(), so program calls and user input obey
 * the same rules. The list of usable fonts is shared by the process and filled by probing the
 * files of the data folder with FTGL when it is found empty.
 */
#include "dialogs/common/glfontwidget.h"

#include "main/app/gapp.h"
#include "utils/core/modalanswer.h"
#include "utils/validators/intvalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

#include <FTGL/ftgl.h>

namespace {

const int FontSpacing = 5;

// Shared by every chooser and kept until the program ends: probing the
// fonts loads each file once.
QStringList& SharedFontList()
{
    static QStringList fonts;
    return fonts;
}

// One row ties a mode code to its label. The table is read both ways, code to text in TextOfMode()
// and text to code in DisplaySelected(), so the texts must stay distinct.
struct RenderText
{
    int mode;
    const char* text;
};

// In the order the render list shows them.
const RenderText RenderTexts[] = {
    {GLFontWidget::Texture, "Texture"}, {GLFontWidget::Polygon, "Polygon"}, {GLFontWidget::Outline, "Outline"},
    {GLFontWidget::Pixmap, "Pixmap"},   {GLFontWidget::Bitmap, "Bitmap"},
};

// Returns null for a code without a row, such as Extruded (4); SetRenderMode() takes that as the
// sign to keep the current style.
const char* TextOfMode(int mode)
{
    for (const RenderText& entry : RenderTexts) {
        if (entry.mode == mode)
            return entry.text;
    }
    return nullptr;
}

QHBoxLayout* NewRow(QBoxLayout* parent, const char* name)
{
    auto* row = new QHBoxLayout;
    row->setObjectName(QLatin1String(name));
    row->setSpacing(FontSpacing);
    parent->addLayout(row);
    return row;
}

// A labelled box of the rows; the label moves the focus to its control.
QWidget* FontPartBox(QHBoxLayout* row, const char* name, const QString& label, QWidget** labelOut = nullptr)
{
    // The label has to be the first item of the box's layout, because AddToBox() looks for it at
    // position 0.
    auto* box = new QWidget;
    box->setObjectName(QLatin1String(name));
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(FontSpacing, FontSpacing, FontSpacing, FontSpacing);
    layout->setSpacing(FontSpacing);
    auto* text = new QLabel(label, box);
    layout->addWidget(text);
    row->addWidget(box);
    if (labelOut)
        *labelOut = text;
    return box;
}

// Puts a control behind the label of a box made by FontPartBox() and makes it the label's buddy,
// so that the "&" letter in the label text moves the focus there. The box must already have a
// layout with at least one item.
void AddToBox(QWidget* box, QWidget* control)
{
    control->setParent(box);
    box->layout()->addWidget(control);
    if (auto* label = qobject_cast<QLabel*>(box->layout()->itemAt(0)->widget()))
        label->setBuddy(control);
}

} // namespace

GLFontWidget::GLFontWidget(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    if (name)
        setObjectName(QLatin1String(name));
    setFocusPolicy(Qt::StrongFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("text_layout"));
    layout->setContentsMargins(FontSpacing, FontSpacing, FontSpacing, FontSpacing);
    layout->setSpacing(FontSpacing);

    QHBoxLayout* first = NewRow(layout, "r1_layout");
    QWidget* fontBox = FontPartBox(first, "font_hbox", tr("&Font File:"));
    m_FontCombo = new TComboBox(false, nullptr, "name_list");
    AddToBox(fontBox, m_FontCombo);
    QWidget* sizeBox = FontPartBox(first, "fontsize_hbox", tr("&Size:"));
    m_SizeCombo = new TComboBox(true, nullptr, "fontsize_list");
    m_SizeCombo->insertStringList({QStringLiteral("6"), QStringLiteral("9"), QStringLiteral("12"), QStringLiteral("18"),
                                   QStringLiteral("24"), QStringLiteral("36"), QStringLiteral("48")});
    // The lower bound of 6 is the same floor that SetFontSize() applies; change both together.
    auto* sizeValidator = new RIntValidator(m_SizeCombo, 6, std::numeric_limits<int>::max(), true, true);
    if (RInputField* field = m_SizeCombo->editor()) {
        field->setObjectName(QStringLiteral("font_size"));
        field->setWidthInChars(5);
        field->setLabel("Font Size");
        field->setValidator(sizeValidator);
        field->setText(QStringLiteral("6"));
    }
    m_SizeCombo->setValidator(sizeValidator);
    AddToBox(sizeBox, m_SizeCombo);
    first->addStretch();

    QHBoxLayout* second = NewRow(layout, "r2_layout");
    QWidget* renderBox = FontPartBox(second, "font_hbox", tr("&Render:"));
    m_RenderCombo = new TComboBox(false, nullptr, "fontrender_list");
    for (const RenderText& entry : RenderTexts)
        m_RenderCombo->insertItem(QString::fromLatin1(entry.text));
    AddToBox(renderBox, m_RenderCombo);
    QWidget* colourLabel = nullptr;
    QWidget* colourBox = FontPartBox(second, "fontcolor_hbox", tr("&Color ="), &colourLabel);
    m_ColorButton = new QToolButton;
    m_ColorButton->setObjectName(QStringLiteral("fontcolor_button"));
    // The button is a square twice as high as its label: a label hint of 16 pixels gives 32 by 32.
    const int side = 2 * colourLabel->sizeHint().height();
    m_ColorButton->setFixedSize(side, side);
    m_ColorButton->setFocusPolicy(Qt::StrongFocus);
    AddToBox(colourBox, m_ColorButton);
    second->addStretch();

    // QComboBox emits activated() for a choice made by the user, not for setCurrentIndex(), so the
    // setters can update the combos without calling these slots again.
    connect(m_FontCombo, QOverload<int>::of(&QComboBox::activated), this, &GLFontWidget::FontSelected);
    connect(m_SizeCombo, QOverload<int>::of(&QComboBox::activated), this, &GLFontWidget::SizeSelected);
    connect(m_SizeCombo, &TComboBox::textUpdated, this, &GLFontWidget::SizeSelected);
    connect(m_RenderCombo, QOverload<int>::of(&QComboBox::activated), this, &GLFontWidget::DisplaySelected);
    connect(m_ColorButton, &QToolButton::clicked, this, &GLFontWidget::ColorActivated);
    // Has to be set before the setters run: SetColor() paints the button only when this is true,
    // and the slots return at once while it is false.
    m_Built = true;

    // The setters bring the controls to the stored values.
    LoadFontList();
    // Comes after LoadFontList(), since the name can only be selected once the combo holds the
    // fonts. A default that is not in the list is replaced here by the first usable font.
    SetFontFile(m_FontFile);
    SetColor(m_Color);
    SetRenderMode(m_RenderMode);
    SetFontSize(m_FontSize);
}

QStringList GLFontWidget::FontList()
{
    return SharedFontList();
}

void GLFontWidget::ForgetFontList()
{
    SharedFontList().clear();
}

QStringList GLFontWidget::LoadableFonts(const QString& folder)
{
    QStringList fonts;
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        // Only the lower-case spelling marks a read-me; any other file is
        // tried, and one that is no font is warned about.
        if (file.fileName().contains(QLatin1String("readme"), Qt::CaseSensitive))
            continue;
        const QString path = QDir::toNativeSeparators(file.absoluteFilePath());
        // The renderer opens the file by its bytes on disk, so a folder name
        // outside Latin-1 still loads.
        const QByteArray encoded = QFile::encodeName(path);
        FTTextureFont probe(encoded.constData());
        if (probe.Error()) {
            qWarning("GLFontWidget:LoadFont( %s ) failed, not a valid font!", qUtf8Printable(path));
            continue;
        }
        fonts.append(file.fileName());
    }
    // The folder was listed ignoring case, but this sort goes by character code, so "Zed.ttf"
    // comes before "arial.ttf". The first entry matters, because SetFontFile() falls back to it.
    std::sort(fonts.begin(), fonts.end());
    return fonts;
}

void GLFontWidget::LoadFontList()
{
    // A reference, so the assignment below fills the list for every chooser. When the scan finds
    // no font the list stays empty, and the next call scans again.
    QStringList& fonts = SharedFontList();
    if (fonts.isEmpty())
        fonts = LoadableFonts(GApp::AppDataDir() + QStringLiteral("/fonts"));
    if (m_FontCombo) {
        m_FontCombo->clear();
        for (const QString& font : fonts)
            m_FontCombo->insertItem(font);
    }
}

void GLFontWidget::SetFontFile(const QString& file)
{
    // Covers a list that was emptied by ForgetFontList() after this chooser was built; the reload
    // refills the combo as well. If there is still no font, the stored name is left alone.
    if (SharedFontList().isEmpty())
        LoadFontList();
    const QStringList& fonts = SharedFontList();
    if (fonts.isEmpty())
        return;
    const QString name = QFileInfo(file).fileName();
    // indexOf() gives -1 for an unknown name, which becomes 0. With a.ttf and b.ttf in the list,
    // "/x/b.ttf" selects index 1 and "c.ttf" selects index 0, a.ttf.
    const int index = std::max(0, int(fonts.indexOf(name)));
    const QString previous = m_FontFile;
    m_FontFile = fonts.at(index);
    if (m_FontCombo)
        m_FontCombo->setCurrentIndex(m_FontCombo->findText(m_FontFile));
    if (m_FontFile != previous)
        emit Changed();
}

void GLFontWidget::SetFontSize(int size)
{
    size = std::max(size, 6);
    const int previous = m_FontSize;
    m_FontSize = size;
    // Written even when the size is unchanged, so that typed text which was raised or refused is
    // replaced: after "3" the field shows "6".
    if (m_SizeCombo)
        m_SizeCombo->setEditText(QString::number(size));
    if (size != previous)
        emit Changed();
}

void GLFontWidget::SetRenderMode(int mode)
{
    const char* text = TextOfMode(mode);
    // Falling back to the current mode makes the comparison below find no change, so neither the
    // combo nor a listener hears of the refused code.
    if (!text)
        mode = m_RenderMode;
    const int previous = m_RenderMode;
    m_RenderMode = mode;
    if (m_RenderCombo && text)
        m_RenderCombo->setCurrentIndex(m_RenderCombo->findText(QString::fromLatin1(text)));
    if (mode != previous)
        emit Changed();
}

void GLFontWidget::SetColor(const QColor& color)
{
    if (!color.isValid())
        return;
    const QColor previous = m_Color;
    m_Color = color;
    // The button exists once the widget is built; before that the colour is only stored.
    if (m_Built) {
        QIcon icon;
        // One swatch for each of the style's two icon sizes, so that the icon has a pixmap of the
        // right size whichever the button asks for.
        for (QStyle::PixelMetric metric : {QStyle::PM_SmallIconSize, QStyle::PM_LargeIconSize}) {
            const int side = style()->pixelMetric(metric);
            QPixmap swatch(side, side);
            swatch.fill(color);
            icon.addPixmap(swatch);
        }
        m_ColorButton->setIcon(icon);
    }
    if (color != previous)
        emit Changed();
}

void GLFontWidget::FontSelected()
{
    if (m_Built)
        SetFontFile(m_FontCombo->currentText());
}

void GLFontWidget::SizeSelected()
{
    if (!m_Built)
        return;
    bool ok = false;
    const int size = m_SizeCombo->currentText().toInt(&ok, 10);
    // Text that is no number passes the stored size back in, which restores the field without
    // emitting Changed().
    SetFontSize(ok ? size : m_FontSize);
}

void GLFontWidget::DisplaySelected()
{
    if (!m_Built)
        return;
    const QString text = m_RenderCombo->currentText();
    // Starts from the current mode, so a text that matches no row changes nothing.
    int mode = m_RenderMode;
    for (const RenderText& entry : RenderTexts) {
        if (text == QLatin1String(entry.text))
            mode = entry.mode;
    }
    SetRenderMode(mode);
}

void GLFontWidget::ColorActivated()
{
    if (!m_Built)
        return;
    // The dialog opens on the current colour, and cancelling it leaves that colour as it was.
    QColorDialog dialog(m_Color, this);
    dialog.setObjectName(QStringLiteral("color_dialog"));
    // An accepted dialog's current colour is the one chosen.
    if (ExecModal(dialog) == QDialog::Accepted)
        SetColor(dialog.currentColor());
}
