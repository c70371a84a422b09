#ifndef VELORIX_DIALOGS_IMAGES_SAVEIMAGEHOOK_H
#define VELORIX_DIALOGS_IMAGES_SAVEIMAGEHOOK_H

#include <QFileDialog>

class QCheckBox;
class QLineEdit;
class TComboBox;

// One run of the dialog that asks where to save a picture: the file dialog
// with its panel ("Save &as:", "&Help", the enlargement factor, "White
// Background", "Gray Scale"). The image export makes one around each save
// and reads the choices back afterwards.
class CSaveImageHook : public QFileDialog
{
    Q_OBJECT

public:
    // Positions of "Save &as:".
    enum SaveAs { SaveAuto = 0, SaveTIFF, SaveJPEG, SaveVector, SaveBMP, SavePNG, SaveJPEG2000, SaveGIF };

    explicit CSaveImageHook(QWidget* parent = nullptr);

    // Runs the dialog through the modal-answer hook; filters holds the pairs
    // description, pattern, ... joined with NULs, filterIndex counts from 1.
    // A null string when nothing was chosen.
    QString GetSaveImageFileName(const QString& caption, const QString& filters, int filterIndex,
                                 const QString& initialName, const QString& initialDirectory, int factor,
                                 bool grayScale, bool whiteBackground);

    int SaveAsPosition() const;
    QString ReportedPattern() const { return m_reportedPattern; }
    int FilterIndex() const { return m_filterIndex; }
    int Factor() const { return m_factor; }
    bool WhiteBackground() const;
    bool GrayScale() const;

private slots:
    void FactorTextSlot(const QString& text);
    void SaveAsSlot(int position);
    void HelpSlot();

private:
    void BuildPanel();
    void ShowFactor(int factor);

    TComboBox* m_saveAs = nullptr;
    QLineEdit* m_factorField = nullptr;
    QCheckBox* m_whiteBackground = nullptr;
    QCheckBox* m_grayScale = nullptr;
    QString m_reportedPattern;
    int m_filterIndex = 0;
    int m_factor = 1;
    bool m_showingFactor = false;
};

#endif
