#ifndef VELORIX_DIALOGS_COMMON_GLFONTWIDGET_H
#define VELORIX_DIALOGS_COMMON_GLFONTWIDGET_H

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

class QToolButton;
class TComboBox;

// The chooser of how text in the GL views is drawn: font file, point size,
// render style and colour. It offers only the files of the data folder's
// "fonts" that the font renderer can load; the view-format widget owns it.
class GLFontWidget : public QWidget
{
    Q_OBJECT

public:
    // Render style codes as the display settings store them; 4 (extruded) is
    // never offered here.
    enum GLFontRenderMode { Bitmap = 0, Pixmap = 1, Outline = 2, Polygon = 3, Extruded = 4, Texture = 5 };

    explicit GLFontWidget(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    // Each setter emits Changed() exactly when the stored value changes.
    // Only the file-name part of a path counts; a name not in the list
    // selects the first usable font.
    void SetFontFile(const QString& file);
    // At least 6.
    void SetFontSize(int size);
    // Codes without a text (4 or unknown) keep the current style.
    void SetRenderMode(int mode);
    // An invalid colour is ignored.
    void SetColor(const QColor& color);

    QString GetFontFile() const { return m_FontFile; }
    int GetFontSize() const { return m_FontSize; }
    int GetRenderMode() const { return m_RenderMode; }
    QColor GetColor() const { return m_Color; }

    // The usable fonts of the process, sorted; empty until a chooser has
    // scanned the folder.
    static QStringList FontList();
    // Empties the shared list, so that the next chooser scans the folder
    // again (tests that change the data folder).
    static void ForgetFontList();
    // The names of the files of a folder that load as fonts, sorted; a name
    // holding "readme" (lower case) is not tried.
    static QStringList LoadableFonts(const QString& folder);

signals:
    void Changed();

protected slots:
    void FontSelected();
    void SizeSelected();
    void DisplaySelected();
    void ColorActivated();

private:
    void LoadFontList();

    QString m_FontFile = QStringLiteral("profont.ttf");
    int m_FontSize = 18;
    int m_RenderMode = Texture;
    QColor m_Color = Qt::black;
    bool m_Built = false;
    TComboBox* m_FontCombo = nullptr;
    TComboBox* m_SizeCombo = nullptr;
    TComboBox* m_RenderCombo = nullptr;
    QToolButton* m_ColorButton = nullptr;
};

#endif
