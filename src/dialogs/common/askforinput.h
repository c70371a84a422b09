#ifndef VELORIX_DIALOGS_COMMON_ASKFORINPUT_H
#define VELORIX_DIALOGS_COMMON_ASKFORINPUT_H

#include <QDialog>

class QLabel;
class QLineEdit;
class QValidator;

// The program's one-line input prompt: a caption, a prompt, one edit field,
// "&Ok" and "&Cancel". Callers make it on the stack, run it through
// ExecModal, and read GetText and the result; with the field not editable it
// confirms a value it shows.
class CAskForInput : public QDialog
{
    Q_OBJECT

public:
    CAskForInput(const QString& caption, const QString& prompt, const QString& text, QWidget* parent = nullptr,
                 const char* name = nullptr, bool modal = true,
                 Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                         | Qt::WindowSystemMenuHint);
    ~CAskForInput() override;

    // The field's text, whatever the result.
    QString GetText() const;
    void SetPrompt(const QString& prompt);
    void SetText(const QString& text);
    void SetEditable(bool editable);
    virtual void SetValidator(const QValidator* validator);

public slots:
    void OkaySlot();
    void CancelSlot();

private:
    void Build(const QString& prompt, const QString& text);

    bool m_built = false;
    int m_spacing = 5;
    QLabel* m_prompt = nullptr;
    QLineEdit* m_field = nullptr;
    bool m_editable = true;
};

#endif
