#ifndef VELORIX_DIALOGS_SURFACES_GLCOLORSCHEME_H
#define VELORIX_DIALOGS_SURFACES_GLCOLORSCHEME_H

#include "graphics/gl/glmaterial.h"

#include <QFrame>
#include <QPointer>

class CGLColorButton;
class CGLColorSelector;
class QButtonGroup;
class QStatusBar;
class TComboBox;

// The editor panel for one material, or for the two sides of a surface that
// share one scheme: a scheme chooser and a colour button for each colour the
// scheme lets the user choose; the fixed colours are derived when the scheme
// changes. It writes into the bound materials on every edit, so a dialog that
// offers Cancel binds copies. Colours come from an attached selector panel,
// or from the standard colour dialog when none is attached. Owned by its
// dialog; the bound materials and the selector are not its own.
class CGLColorScheme : public QFrame
{
    Q_OBJECT

public:
    // Buttons 0 to 3 edit the first material, 4 to 7 the second.
    static constexpr int ButtonsPerSide = 4;
    static constexpr int ButtonCount = 2 * ButtonsPerSide;

    explicit CGLColorScheme(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CGLColorScheme() override;

    // Only "1-Color Shaded" can be chosen, and it is shown.
    void RestrictToOneColor();
    // Binds the materials to edit (the second may be none; it then follows
    // the first's scheme) and re-imposes the fixed colours of that scheme.
    void SetMaterials(CGLMaterial* first, CGLMaterial* second = nullptr);
    // None edits through the standard colour dialog.
    void SetColorSelector(CGLColorSelector* selector);
    // Derives the colours a scheme fixes from those the old one showed.
    static void ConvertMaterial(CGLMaterial& material, int oldScheme, int newScheme);

    CGLMaterial* Material() const { return m_first; }
    CGLMaterial* SecondMaterial() const { return m_second; }
    int CurrentScheme() const { return m_currentScheme; }
    int CurrentButton() const { return m_currentButton; }
    CGLColorButton* Button(int index) const { return m_buttons[index]; }
    TComboBox* SchemeSelector() const { return m_combo; }
    QStatusBar* StatusBar() const { return m_statusBar; }

    void setVisible(bool visible) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void setColorScheme(int scheme);
    void setButton(int index);
    void updateButtonColor();
    void dragDropSlot();
    void showSlot() { show(); }

signals:
    void colorChanged();

private:
    void BuildControls();
    // The material a button edits: the first for 0 to 3, the second for 4 to 7.
    CGLMaterial* MaterialOf(int button) const;
    QString LongText(int button) const;
    // The button's colour into the selector, without reading it back.
    void LoadSelector(int index);

    TComboBox* m_combo = nullptr;
    CGLColorButton* m_buttons[ButtonCount] = {};
    QButtonGroup* m_group = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QPointer<CGLColorSelector> m_selector;
    CGLMaterial* m_first = nullptr;
    CGLMaterial* m_second = nullptr;
    int m_previousScheme = 0;
    int m_currentScheme = 0;
    int m_currentButton = 0;
    bool m_built = false;
    // Plain tip texts, unless this is the surface editor whose first
    // material is the positive side.
    bool m_plainTexts = true;
    // Set while the panel itself hands the selector a colour, so that the
    // selector's echo does not write it back with its alpha set to 1.
    bool m_loadingSelector = false;
};

#endif
