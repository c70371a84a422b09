#ifndef VELORIX_GRAPHICS_WIDGETS_FRAGMENTVIEW_H
#define VELORIX_GRAPHICS_WIDGETS_FRAGMENTVIEW_H

#include "dialogs/builder/builderdata.h"
#include "graphics/view/glviewwidget.h"

#include <QPointer>

class CBuilderAction;

// The 3-D preview of the builder's current fragment, in which a click picks
// the fragment's hot atom. Its clicks never reach the molecule's builder
// actions. The fragment preview box owns it; the builder data and the
// builder action it follows are watched, not owned.
class CFragmentView : public CGLViewWidget
{
    Q_OBJECT

public:
    explicit CFragmentView(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    void SetBuilderData(CBuilderData* data);
    CBuilderData* BuilderData() const { return m_BuilderData; }
    // The builder whose biological-fragment mode the hot-atom rules read.
    void SetBuilderAction(CBuilderAction* builder) { m_Builder = builder; }

    bool HandleClick(int x, int y, int buttonState) override;
    virtual void DrawMolecule(CMolecule* molecule);

    // Automatic hot-atom selection applies to the fragment shown, so its
    // own hot atom is not marked.
    bool AutomaticHotAtom() const;

public slots:
    void BuilderDataChangedSlot();
    void BuilderDataDestroyedSlot();

private:
    void UpdateHotAtomMarks();
    bool BiologicalMode() const;

    QPointer<CBuilderData> m_BuilderData;
    QPointer<CBuilderAction> m_Builder;
};

#endif
