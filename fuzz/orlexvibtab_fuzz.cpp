// Feeds arbitrary bytes as the output of the second engine's frequency
// utility for a small molecule with a dummy atom: the announced mode count,
// the label lines and the displacement rows. Seeds: fuzz/seeds/orlexvibtab.
#include "fuzzsupport.h"

#include "io/orlex/orlexvibration.h"
#include "io/results/vibdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

const CAtomList& VibtabFuzzAtoms()
{
    static const std::unique_ptr<CAtomList> atoms = [] {
        auto list = std::make_unique<CAtomList>();
        const int elements[] = { 8, 110, 1, 1 };
        list->Reset(4);
        for (int i = 0; i < 4; ++i)
            list->AtomAt(i)->SetAtomicNumber(elements[i]);
        return list;
    }();
    return *atoms;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PrepareFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::unique_ptr<QTemporaryFile> input = WritePrivateFuzzInput(data, size, QStringLiteral(".out"));
    if (!input)
        return 0;
    std::unique_ptr<CVibData> set;
    const std::unique_ptr<CError> error = ReadOlxVibtabOutput(&VibtabFuzzAtoms(), input->fileName(), &set);
    // Exactly one of the two comes back.
    if (!error == !set)
        __builtin_trap();
    return 0;
}
