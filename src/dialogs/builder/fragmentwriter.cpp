/*
 * Turns a list of atoms into fragment text and puts such text on disk. Text numbers the atoms from
 * 1 in list order, and the bond and Z-matrix sections refer to atoms by those tags, so the
 * sections must be written from the same unchanged list. Save knows nothing of the format: it
 * takes the finished bytes and swaps them in for the target file.
 */
#include "dialogs/builder/fragmentwriter.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/building/internalcoord.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>

#include <cstdio>

namespace {

QString OneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

QByteArray CFragmentWriter::Text(const CAtomList& atoms, const QString& description, const QString& name,
                                 const QString& label, HotMark mark)
{
    // A tag is the list position plus one, which leaves 0 free as the lookup result for an atom
    // that is not in the list.
    QHash<const CAtom*, int> tags;
    for (int i = 0; i < atoms.Count(); ++i)
        tags.insert(atoms.AtomAt(i), i + 1);

    QByteArray text = (OneLine(description) + QStringLiteral("_;_") + OneLine(name) + QStringLiteral("_;_")
                       + OneLine(label))
                          .toUtf8();
    text += '\n' + QByteArray::number(atoms.Count()) + '\n';
    for (int i = 0; i < atoms.Count(); ++i) {
        const CAtom* atom = atoms.AtomAt(i);
        const double* p = atom->Position();
        // QString's formatting ignores the process locale.
        text += QString::asprintf("%d %20.10f %20.10f %20.10f", atom->AtomicNumber(), p[0], p[1], p[2]).toLatin1();
        const bool hot = mark == FirstAtom ? i == 0 : atom->HasFlag(CAtom::HotAtomFlag);
        if (hot)
            text += " HOT";
        text += '\n';
    }

    // Each bond once, from the atom with the smaller tag; bonds to atoms
    // outside the list have no tag to write.
    QByteArray bonds;
    // The count stands before the bond lines in the file, so the lines are gathered apart until it
    // is known.
    int bondCount = 0;
    for (int i = 0; i < atoms.Count(); ++i) {
        const CBondList& list = atoms.AtomAt(i)->GetBondList();
        for (int b = 0; b < list.CountBonds(false); ++b) {
            const CBond* bond = list.GetBond(b);
            const int partner = tags.value(bond->m_SecondAtom, 0);
            // For the atom with tag 3, a partner with tag 5 is written as "3 5 type", a partner
            // with tag 1 is left to atom 1's own bond list, and tag 0 fails the same test.
            if (partner <= i + 1)
                continue;
            bonds += QByteArray::number(i + 1) + ' ' + QByteArray::number(partner) + ' '
                     + QByteArray::number(bond->m_Type) + '\n';
            ++bondCount;
        }
    }
    text += QByteArray::number(bondCount) + '\n' + bonds;

    text += "Z-Matrix\n";
    for (int i = 0; i < atoms.Count(); ++i) {
        const CInternalCoord& row = atoms.AtomAt(i)->GetInternalCoord();
        text += QByteArray::number(i + 1);
        // Stops at the first reference without a tag, so a later one cannot slip into an earlier
        // column: with m_NA at tag 1 and m_NB absent, row 3 is "3 1" whatever m_NC holds.
        for (const CAtom* reference : { row.m_NA, row.m_NB, row.m_NC }) {
            const int tag = tags.value(reference, 0);
            if (tag == 0)
                break;
            text += ' ' + QByteArray::number(tag);
        }
        text += '\n';
    }
    return text;
}

bool CFragmentWriter::Save(const QString& path, const QByteArray& text, bool mustExist)
{
    const QFileInfo target(path);
    if (mustExist && !target.exists())
        return false;
    // QTemporaryFile creates its file with O_EXCL and mode 0600.
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName()
                             + QStringLiteral(".XXXXXX"));
    // The flush brings out write errors that buffering would otherwise hide until after the
    // rename.
    if (!temporary.open() || temporary.write(text) != text.size() || !temporary.flush())
        return false;
    if (target.exists() && !temporary.setPermissions(target.permissions()))
        return false;
    temporary.close();
    // rename(2) replaces the file in one step; QFile::rename never replaces.
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    // Switched off only after the rename, so that each earlier failure return still deletes the
    // temporary file.
    temporary.setAutoRemove(false);
    return true;
}
