// Feeds input-file sections to the engine job description: Link 0 text,
// route, title, charge and multiplicity line, and additional input with
// checkpoint, atom and mode selection lines. The input is the five texts
// separated by NUL bytes; its first byte chooses which of the additional
// input's passes run.

#include "fuzzsupport.h"

#include "dialogs/setup/duvardialogdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

CMolecule* Molecule()
{
    static CMolecule* molecule = [] {
        auto* made = new CMolecule;
        CAtomList& atoms = *made->GetAtomList();
        atoms.Reset(4);
        const int elements[4] = { 8, 1, 1, 6 };
        for (int i = 0; i < 4; ++i) {
            atoms.AtomAt(i)->Set(elements[i], 1.5 * i, 0, 0);
            atoms.AtomAt(i)->SetTag(i + 1);
        }
        made->RecountElectrons();
        return made;
    }();
    return molecule;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PrepareFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int passes = data[0];
    QList<QByteArray> sections = QByteArray(reinterpret_cast<const char*>(data + 1), int(size - 1)).split('\0');
    while (sections.size() < 5)
        sections << QByteArray();
    const auto text = [&](int i) -> const char* {
        return sections[i].isEmpty() && (passes & (8 << i)) ? nullptr : sections[i].constData();
    };

    CDuvarDialogData job;
    job.SetMolecule(Molecule());
    job.LoadFromInput(text(0), text(1), text(2), text(3), "/tmp/fuzz/input.com", true, true, true);
    job.m_guessType = passes & 1 ? 5 : job.m_guessType;
    job.m_selectNormalModes = passes & 2;
    job.m_selectAnharmonicModes = passes & 4;
    job.SetAdditionalInput(QString::fromLatin1(sections[4]), true, true);
    job.Route(true, false);
    job.ChargeMultLine();
    job.Link0String(false, true);
    QString route = QString::fromLatin1(sections[1]);
    NormalizeKeywords(route);
    return 0;
}
