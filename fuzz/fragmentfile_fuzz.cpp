// Feeds arbitrary bytes as a builder fragment file (".frg") to the molecule's
// fragment reader, with a substitute element when the first byte is odd (so
// the fresh-fragment clean-up runs too), then completes the hydrogens of what
// was read. Seeds: the fragment files under data/ (rings, rgroups, biofrags).
#include "fuzzsupport.h"

#include "rbuilder/molecule/molecule.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PrepareFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = WriteFuzzInput(data, size, QStringLiteral("fragment.frg"));
    if (path.isEmpty())
        return 0;
    const int substitute = (size > 0 && (data[0] & 1) != 0) ? 6 : 0;
    CMolecule molecule;
    if (molecule.ReadFragmentFile(substitute, path))
        molecule.AddHydrogens(true, false);
    return 0;
}
