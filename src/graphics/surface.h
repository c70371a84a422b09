#ifndef VELORIX_GRAPHICS_SURFACE_H
#define VELORIX_GRAPHICS_SURFACE_H

#include "graphics/displaydata.h"

#include <QObject>
#include <QPointer>
#include <QString>

class CGLViewWidget;
class CMolecule;
struct CGLObjectEntry;

// An isosurface of a molecule, attached to views through their surface
// lists. For now it only carries what the views ask of it (owner, label,
// mapping, extent, values) and draws nothing; the surface build comes with
// the surfaces tools.
class CSurface : public QObject
{
    Q_OBJECT

public:
    explicit CSurface(CMolecule* molecule = nullptr, const QString& label = QString());

    CMolecule* Molecule() const;
    QString Label() const { return m_Label; }
    bool IsMapped() const { return m_Mapped; }
    // The range of the mapped values; meaningful for a mapped surface.
    double MapRangeMin() const { return m_MapMin; }
    double MapRangeMax() const { return m_MapMax; }
    // An open sheet shows its back face, so it asks for two-sided drawing.
    bool IsOpen() const { return m_Open; }
    // The largest distance of the surface from the centre (0 while empty).
    double BoundingRadius(const double* centre) const;
    double IsoValueAt(int element) const;
    double MapValueAt(int element) const;
    // Takes its colours from the display data of the view it is shown in.
    void SetDisplayData(CDisplayData* data) { m_DisplayData = data; }
    void Draw(CGLViewWidget* view, CGLObjectEntry& entry);

    // Set by the builder of the surface (and by tests).
    void SetMapping(bool mapped, double minimum, double maximum);
    void SetOpen(bool open) { m_Open = open; }
    void SetIsoValue(double value) { m_IsoValue = value; }
    // The orbital number of the cube the surface was built from (0 when the
    // cube is no orbital); the build takes it when it starts.
    int MONumber() const { return m_MONumber; }
    void SetMONumber(int number) { m_MONumber = number; }

private:
    QPointer<CMolecule> m_Molecule;
    QPointer<CDisplayData> m_DisplayData;
    QString m_Label;
    double m_IsoValue = 0.0;
    double m_MapMin = 0.0;
    double m_MapMax = 0.0;
    int m_MONumber = 0;
    bool m_Mapped = false;
    bool m_Open = false;
};

#endif
