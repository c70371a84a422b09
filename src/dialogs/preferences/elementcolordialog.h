#ifndef VELORIX_DIALOGS_PREFERENCES_ELEMENTCOLORDIALOG_H
#define VELORIX_DIALOGS_PREFERENCES_ELEMENTCOLORDIALOG_H

#include "graphics/surfaces/graphicdefs.h"

#include <QDialog>
#include <QPointer>

class CGLColorScheme;
class CGLSphere;
class QCheckBox;
class RGBSelector;
class TComboBox;

// The preferences' "Element Colors" dialog: edits copies of the element
// materials and, on OK, writes back those of the elements the user looked at
// or reset, so materials changed elsewhere meanwhile are not overwritten by
// stale copies. Created once by the preferences dialog and kept; each
// showing starts again from the graphic defaults.
class ElementColorDialog : public QDialog
{
    Q_OBJECT

public:
    ElementColorDialog(QWidget* parent, CGraphicDefs* graphicDefs, const char* name = nullptr, bool modal = true,
                       Qt::WindowFlags flags = {});
    ~ElementColorDialog() override;

    // Does nothing without graphic defaults.
    void ReloadMaterials();
    void SetBackgroundColor(float red, float green, float blue, float alpha);

    const CGLMaterial& Material(int atomicNumber) const { return m_entries[atomicNumber].material; }
    bool IsChanged(int atomicNumber) const { return m_entries[atomicNumber].changed; }
    TComboBox* ElementList() const { return m_elementList; }
    CGLColorScheme* SchemeEditor() const { return m_scheme; }
    CGLSphere* Sphere() const { return m_sphere; }
    QCheckBox* SelectorBox() const { return m_selectorBox; }
    RGBSelector* Selector() const { return m_selector; }

    void setVisible(bool visible) override;

public slots:
    void done(int result) override;
    // Selects element n (1..115) and shows the dialog; other numbers, such
    // as the periodic table's translation vector, are ignored.
    void elementSelectedSlot(int atomicNumber);
    // Edits list entry n, that is element n + 1.
    void setSchemeColorMaterial(int entry);
    void updateSphere();
    void setColorSelector();
    void defaultSlot();

private:
    struct Entry
    {
        bool changed = false;
        CGLMaterial material;
    };

    void BuildControls();

    Entry m_entries[CGraphicDefs::ElementCount];
    QPointer<CGraphicDefs> m_graphicDefs;
    bool m_built = false;
    CGLSphere* m_sphere = nullptr;
    TComboBox* m_elementList = nullptr;
    CGLColorScheme* m_scheme = nullptr;
    QCheckBox* m_selectorBox = nullptr;
    RGBSelector* m_selector = nullptr;
};

#endif
