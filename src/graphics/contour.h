#ifndef VELORIX_GRAPHICS_CONTOUR_H
#define VELORIX_GRAPHICS_CONTOUR_H

#include "graphics/displaydata.h"

#include <QObject>
#include <QPointer>
#include <QString>

class CGLViewWidget;
class CMolecule;
struct CGLObjectEntry;

// The contour lines of a molecule's grid on one plane, attached to views
// through their contour lists. For now it only carries what the views ask
// of it and draws nothing; the contour build comes with the contour tools.
class CContour : public QObject
{
    Q_OBJECT

public:
    explicit CContour(CMolecule* molecule = nullptr, const QString& label = QString());

    CMolecule* Molecule() const;
    QString Label() const { return m_Label; }
    double BoundingRadius(const double* centre) const;
    double IsoValueAt(int element) const;
    void SetDisplayData(CDisplayData* data) { m_DisplayData = data; }
    void Draw(CGLViewWidget* view, CGLObjectEntry& entry);

private:
    QPointer<CMolecule> m_Molecule;
    QPointer<CDisplayData> m_DisplayData;
    QString m_Label;
};

#endif
