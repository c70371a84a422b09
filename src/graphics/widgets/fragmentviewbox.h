#ifndef VELORIX_GRAPHICS_WIDGETS_FRAGMENTVIEWBOX_H
#define VELORIX_GRAPHICS_WIDGETS_FRAGMENTVIEWBOX_H

#include <QFrame>
#include <QPointer>

class CBuilderAction;
class CBuilderData;
class CBuilderDataWidget;
class CFragmentView;
class CViewPosTool;
class QPushButton;

// The main window's panel for the builder's current fragment: its name on a
// button that opens the fragment palette, a preview in which the user picks
// the hot atom, and the collapsible placement options. Its builder settings
// are its own child, which the fragment placement reads: they start from
// the stored settings and follow the preferences' saves until changed here.
// The main window owns the box; the builder action is only watched.
class CFragmentViewBox : public QFrame
{
    Q_OBJECT

public:
    explicit CFragmentViewBox(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetBuilderAction(CBuilderAction* builder);
    CBuilderAction* BuilderAction() const { return m_Builder; }

    CBuilderData* BuilderData() const { return m_BuilderData; }
    QPushButton* ArrowButton() const { return m_ArrowButton; }
    QPushButton* FragmentButton() const { return m_FragmentButton; }
    CFragmentView* Preview() const { return m_View; }
    CBuilderDataWidget* OptionsPane() const { return m_Options; }
    CViewPosTool* PositioningTools() const;
    bool IsExpanded() const { return m_Expanded; }
    bool IsConnected() const { return m_Connected; }

public slots:
    void BuilderFragmentChangedSlot();
    void BuilderSelectionChangedSlot();
    void DisplayDataChangedSlot();
    void showFragmentDialog();
    void toggleArrow();
    void PosToolDestroyedSlot();

protected:
    // The toolkit's show is not virtual: the builder is connected here.
    void showEvent(QShowEvent* event) override;

private:
    void BuildLayout();
    void ConnectBuilder();
    bool HasCurrentPalette() const;

    QPushButton* m_ArrowButton = nullptr;
    QPushButton* m_FragmentButton = nullptr;
    CFragmentView* m_View = nullptr;
    CBuilderData* m_BuilderData = nullptr; // child
    CBuilderDataWidget* m_Options = nullptr;
    bool m_Built = false;
    bool m_Connected = false;
    bool m_Expanded = true;
    QPointer<CViewPosTool> m_PosTool;
    QPointer<CBuilderAction> m_Builder;
};

#endif
