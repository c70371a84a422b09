#ifndef VELORIX_DIALOGS_COMMON_FILENAMEINQUIRE_H
#define VELORIX_DIALOGS_COMMON_FILENAMEINQUIRE_H

#include <QString>

// Asks for the name of a file to save under a filter the caller chooses and
// gives back a cleaned, absolute name and the kind of file chosen. The plot,
// diagram and summary windows make one on the stack, save nothing for an
// empty name and pick the output format by ChosenKind.
class CFileNameInquire
{
public:
    // The filters to offer.
    enum FilterType { AllFiles = 0, TextFile = 1, VectorGraphic = 2, PNGImage = 3, BMPImage = 4, JPEGImage = 5,
                      AnyImage = 6 };
    // The kinds of file chosen, by format.
    enum Kind { TextKind = 0, SVGKind = 1, PNGKind = 2, JPEGKind = 3, BMPKind = 4, OtherKind = 5 };

    explicit CFileNameInquire(int filterType = AllFiles);
    virtual ~CFileNameInquire() = default;

    // Asks for the name, starting at start (a name or a directory). Empty
    // when cancelled or when the user would not overwrite an existing file.
    QString GetFileName(const QString& start);
    int ChosenKind() const { return m_chosenKind; }

    // The filter text of a filter type; all files for an unknown one.
    static QString FilterText(int filterType);

protected:
    // Shows the file dialog; selectedFilter goes in and comes back out. The
    // chosen name, or a null string when cancelled.
    virtual QString ShowSaveDialog(const QString& start, const QString& filter, QString* selectedFilter);

private:
    int m_filterType;
    int m_chosenKind = OtherKind;
};

// The variant for saving a computed spectrum as text: its dialog also asks
// for the first and last abscissa and the step, which the caller reads back.
class CVibFileNameInquire : public CFileNameInquire
{
public:
    CVibFileNameInquire();
    CVibFileNameInquire(double start, double end, double increment);

    double StartBoundary() const { return m_start; }
    double EndBoundary() const { return m_end; }
    double Increment() const { return m_increment; }

protected:
    QString ShowSaveDialog(const QString& start, const QString& filter, QString* selectedFilter) override;

private:
    double m_start;
    double m_end;
    double m_increment;
};

#endif
