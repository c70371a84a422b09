#ifndef VELORIX_DIALOGS_COMMON_SELECTFROMLIST_H
#define VELORIX_DIALOGS_COMMON_SELECTFROMLIST_H

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QCheckBox;
class QEventLoop;
class QListWidget;
class QTreeWidget;
class TComboBox;

// Asks which of several items to load (models of a file, result files of a
// job) and where to put them. The caller makes it, calls exec, reads the
// selection, the target and the box, and deletes it.
class CSelectFromList : public QWidget
{
    Q_OBJECT

public:
    // The answers of exec's wait.
    enum Answer { Waiting = 0, Okay = 1, Cancelled = 2 };

    CSelectFromList(bool useListView, const QString& caption, const QString& prompt, const QStringList& items,
                    const QString& itemWord, bool offerReadIntermediate, QWidget* parent = nullptr,
                    const char* name = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSelectFromList() override;

    // Shows the window and waits, handling events, until "&Ok" (true) or
    // "&Cancel" or closing (false).
    bool exec();

    QStringList GetSelectedTexts() const;
    std::vector<int> GetSelectedIndices() const;
    int GetTargetIndex() const;
    void SetTargetIndex(int target);
    bool ReadIntermediateGeometries() const;
    void SetReadIntermediateGeometries(bool on);

    // The list of the window, whichever kind it is.
    QTreeWidget* listView() const { return m_listView; }
    QListWidget* listBox() const { return m_listBox; }
    TComboBox* targetCombo() const { return m_target; }

public slots:
    void show();

protected slots:
    void OkaySlot();
    void CancelSlot();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Build(const QString& prompt, const QStringList& items, const QString& itemWord, bool offerReadIntermediate);
    void SetAnswer(int answer);

    bool m_built = false;
    int m_spacing = 5;
    bool m_useListView;
    QTreeWidget* m_listView = nullptr;
    QListWidget* m_listBox = nullptr;
    int m_answer = Waiting;
    TComboBox* m_target = nullptr;
    QCheckBox* m_readIntermediate = nullptr;
    QPointer<QEventLoop> m_wait;
};

// Answers CSelectFromList::exec in place of a user (tests, runs without a
// screen): the hook may select items and a target and returns the answer,
// Okay or Cancelled. Without a hook, while a modal-answer hook is set, the
// window answers Cancelled unshown, so nothing blocks without a person.
using SelectFromListAnswerHook = std::function<int(CSelectFromList& window)>;
void SetSelectFromListAnswerHook(SelectFromListAnswerHook hook);

#endif
