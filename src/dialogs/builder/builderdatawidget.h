#ifndef VELORIX_DIALOGS_BUILDER_BUILDERDATAWIDGET_H
#define VELORIX_DIALOGS_BUILDER_BUILDERDATAWIDGET_H

#include <QFrame>
#include <QPointer>

class CBuilderData;
struct CBuilderSettings;
class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;

// The settings page "Fragment Placement Options" that edits one builder
// settings instance (not owned); the preferences dialog and the fragment
// preview box embed it.
class CBuilderDataWidget : public QFrame
{
    Q_OBJECT

public:
    explicit CBuilderDataWidget(QWidget* parent = nullptr, const QString& name = QString(),
                                Qt::WindowFlags flags = Qt::WindowFlags());

    // Attaches an instance (or none) and shows it.
    void SetData(CBuilderData* data);
    void ShowData();

    // The controls, for the owners' layouts and for tests.
    QComboBox* ModeCombo() const { return m_ModeCombo; }
    QComboBox* ScopeCombo() const { return m_ScopeCombo; }
    QTabWidget* Tabs() const { return m_Tabs; }
    // The fourteen check boxes: the six Before options, the automatic hot
    // atom, then the seven After options, in the page's order.
    QCheckBox* CheckBox(int index) const { return m_CheckBoxes[index]; }
    static constexpr int CheckBoxCount = 14;
    static constexpr int AutoSelectHotAtomBox = 6;

public slots:
    void DataChangedSlot() { ShowData(); }
    void DataDestroyedSlot();
    void FragmentPlacementModeSlot(int index);
    void UpdateDataSlot();
    void HelpSlot();

private:
    void BuildControls();
    void ShowSettings(const CBuilderSettings& data);

    QPointer<CBuilderData> m_Data;
    QComboBox* m_ModeCombo = nullptr;
    QComboBox* m_ScopeCombo = nullptr;
    QPushButton* m_HelpButton = nullptr;
    QTabWidget* m_Tabs = nullptr;
    QCheckBox* m_CheckBoxes[CheckBoxCount] = {};
};

#endif
