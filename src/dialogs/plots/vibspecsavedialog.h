#ifndef VELORIX_DIALOGS_PLOTS_VIBSPECSAVEDIALOG_H
#define VELORIX_DIALOGS_PLOTS_VIBSPECSAVEDIALOG_H

#include <QFileDialog>

class RInputField;

// The file dialog of CVibFileNameInquire: a file name to save a spectrum
// under, and below the file list the range of the points to write.
class CVibSpecSaveDialog : public QFileDialog
{
    Q_OBJECT

public:
    CVibSpecSaveDialog(double start, double end, double increment, const QString& directory, const QString& filter,
                       QWidget* parent = nullptr, const char* name = nullptr, bool modal = true);
    CVibSpecSaveDialog(double start, double end, double increment, QWidget* parent = nullptr,
                       const char* name = nullptr, bool modal = true);

    // The range fields read back; 0 for a field without a valid value.
    double StartBoundary() const;
    double EndBoundary() const;
    double Increment() const;

private:
    void Init(double start, double end, double increment, const char* name, bool modal);
    void BuildRangeWidgets();

    bool m_built = false;
    RInputField* m_first = nullptr;
    RInputField* m_last = nullptr;
    RInputField* m_step = nullptr;
};

#endif
