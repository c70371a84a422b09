/*
 * Stores a molecule's redundant coordinates as trimmed text lines in list order. Edits pass
 * through MarkChanged, which sets the flag before it emits ModRedChanged, so a directly connected
 * slot already finds HasChanged() true. ReadFrom goes through Clear and AddNewCoord, so n accepted
 * lines send the signal n + 1 times.
 */
#include "rbuilder/modredundant.h"

#include "utils/messagebox.h"

#include <QDebug>

CModRedundant::CModRedundant(CMolecule* molecule, QObject* parent, const QString& name)
    : QObject(parent)
    , m_Molecule(molecule)
{
    setObjectName(name);
}

bool CModRedundant::ValidateString(const QString& line, int) const
{
    return !line.trimmed().isEmpty();
}

bool CModRedundant::AddNewCoord(const QString& line, int position, int numbering)
{
    if (!ValidateString(line, numbering))
        return false;
    if (position < 0 || position >= Count())
        m_Lines.append(line.trimmed());
    else
        m_Lines.insert(position, line.trimmed());
    MarkChanged();
    return true;
}

void CModRedundant::RemoveCoord(int index)
{
    if (m_Lines.isEmpty())
        return;
    // An index out of range falls back to the last line: with 3 lines, both -1 and 7 remove index
    // 2. The empty check above keeps Count() - 1 from becoming -1.
    m_Lines.removeAt(IsValidIndex(index) ? index : Count() - 1);
    MarkChanged();
}

void CModRedundant::Clear()
{
    m_Lines.clear();
    MarkChanged();
}

QStringList CModRedundant::ToInputLines() const
{
    return m_Lines;
}

void CModRedundant::ReadFrom(const QStringList& lines)
{
    Clear();
    for (const QString& line : lines) {
        if (ValidateString(line, 1)) {
            if (!AddNewCoord(line, -1, 1))
                qDebug() << "ValidateString returned true but AddNewCoord returned false!!!";
        } else {
            report_warning_mb(QStringLiteral("Invalid Coordinate"),
                              QStringLiteral("Invalid ModRedundant coordinate detected.  It will be removed."), 1);
        }
    }
}

void CModRedundant::MarkChanged()
{
    m_Changed = true;
    emit ModRedChanged();
}
