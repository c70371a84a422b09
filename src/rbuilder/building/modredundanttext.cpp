// The coordinate list as text: the engine input section it writes, the
// engine result text it reads, and the lines a molecule copy carries.
#include "rbuilder/building/modredundant.h"

#include "utils/core/messagebox.h"
#include "utils/core/trace.h"
#include "utils/text/jfile.h"

#include <QtDebug>

void CModRedundant::WarnInvalid(const QString& text)
{
    report_warning_mb(QStringLiteral("Invalid Coordinate"), text, 1);
}

void CModRedundant::WriteTo(JFile& file, bool bohr, bool radians)
{
    // Each line comes from a converted copy: converting the live values there
    // and back would drift them a little on every save.
    for (const std::unique_ptr<CModCoord>& coord : m_Coords) {
        CModCoord written(m_Molecule, CModCoord::TagNumbering);
        written.CopyFrom(*coord);
        written.SetNumbering(CModCoord::EngineNumbering);
        if (bohr)
            written.ConvertUnits(CModCoord::AngstromToBohr);
        if (radians)
            written.ConvertUnits(CModCoord::DegreesToRadians);
        const QString line = written.ToInputLine();
        if (!line.isEmpty())
            file.WriteLine(line);
    }
    file.NewLine();
}

void CModRedundant::ReadFromInput(const QString& text, bool bohr, bool radians)
{
    const int firstRead = Count();
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line feed ends the last line; it starts no empty one.
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        bool numbered = false;
        const int lineNumber = lines[i].trimmed().toInt(&numbered);
        if (!numbered)
            qCDebug(VelorixTrace, "Invalid line number detected in ReadFromInput");
        const QString& coordLine = lines[i + 1];
        if (ValidateString(coordLine, CModCoord::EngineToTag)) {
            if (!AddNewCoord(coordLine, -1, CModCoord::EngineToTag))
                qCDebug(VelorixTrace, "ValidateString returns true but AddNewCoord returns false!!!");
            else if (!m_Coords.empty())
                m_Coords.back()->SetNumbering(CModCoord::TagNumbering); // one engine map at a time, not one a line
        } else if (numbered) {
            WarnInvalid(QStringLiteral("Invalid ModRedundant coordinate detected on line %1.  It will be removed.")
                            .arg(lineNumber));
        } else {
            WarnInvalid(QStringLiteral("Invalid ModRedundant coordinate detected.  It will be removed."));
        }
    }
    SetNumberingAll(CModCoord::TagNumbering);
    // Only what this text brought is in the result's units.
    for (int i = firstRead; i < Count(); ++i) {
        if (bohr)
            m_Coords[size_t(i)]->ConvertUnits(CModCoord::BohrToAngstrom);
        if (radians)
            m_Coords[size_t(i)]->ConvertUnits(CModCoord::RadiansToDegrees);
    }
    if ((bohr || radians) && Count() > firstRead)
        MarkChanged();
}

QStringList CModRedundant::ToInputLines() const
{
    SetNumberingAll(CModCoord::TagNumbering);
    QStringList lines;
    for (const std::unique_ptr<CModCoord>& coord : m_Coords)
        lines << coord->ToInputLine();
    return lines;
}

void CModRedundant::ReadFrom(const QStringList& lines)
{
    Clear();
    for (const QString& line : lines) {
        if (ValidateString(line, CModCoord::TagNumbering)) {
            if (!AddNewCoord(line, -1, CModCoord::TagNumbering))
                qCDebug(VelorixTrace, "ValidateString returned true but AddNewCoord returned false!!!");
        } else {
            WarnInvalid(QStringLiteral("Invalid ModRedundant coordinate detected.  It will be removed."));
        }
    }
}
