// Builds a valid netCDF visualisation file of the second engine from the fuzz
// bytes and reads it through its reader, so that what is tried are the
// reader's own checks (the counts, indices and values the file claims), not
// the netCDF library's parser. The bytes choose the dimension lengths (kept
// small), which variables exist, the keyword words, and every value,
// including the netCDF fill values and extreme numbers. The file is built in
// memory and written to a private temporary file (mode 0600, created
// exclusively). Questions are answered "closed unanswered". Any input seeds
// it; an empty corpus folder is enough.
#include "fuzzsupport.h"

#include "io/orlex/connectionolxvis.h"

#include <QDir>

#include <netcdf.h>
#include <netcdf_mem.h>

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Hands out the fuzz input one byte per draw, so the same input builds the same file. The order of
// the draws is in effect the input format: adding, removing or moving one changes what the bytes
// of an existing corpus mean. The data is not copied and must outlive the object.
class OlxVisFuzzBytes
{
public:
    OlxVisFuzzBytes(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}
    // Past the end this yields 0 without failing, so an input of any length, even an empty one,
    // can be drawn from without limit.
    std::uint8_t Next() { return m_Pos < m_Size ? m_Data[m_Pos++] : 0; }
    // 0 .. limit
    int Small(int limit) { return int(Next()) % (limit + 1); }
    // Four byte values are set aside for special numbers; the others are read as signed, giving
    // -128 to 123. For example 0x05 gives 5 and 0xff gives -1.
    int Int()
    {
        const std::uint8_t b = Next();
        switch (b) {
        case 0x7f:
            return NC_FILL_INT;
        case 0x7e:
            return INT_MAX;
        case 0x7d:
            return INT_MIN;
        case 0x7c:
            return 103;
        default:
            return int(std::int8_t(b));
        }
    }
    // Works as Int does, but ordinary bytes count in eighths, from -16 to 15.375: 0x08 gives 1.0
    // and 0xf8 gives -1.0.
    double Double()
    {
        const std::uint8_t b = Next();
        switch (b) {
        case 0x7f:
            return NC_FILL_DOUBLE;
        case 0x7e:
            return std::nan("");
        case 0x7d:
            return HUGE_VAL;
        case 0x7c:
            return 1e308;
        default:
            return std::int8_t(b) * 0.125;
        }
    }

private:
    const std::uint8_t* m_Data;
    std::size_t m_Size;
    std::size_t m_Pos = 0;
};

// One variable the file may hold. The dimension names must be spelled as in OlxVisFuzzDims, since
// they are looked up there by text; an empty list makes a scalar.
struct OlxVisFuzzVar
{
    const char* name;
    nc_type type;
    std::vector<const char*> dims;
};

// "geo" must stay first: index 0 is the one defined as unlimited. The order also decides which
// bytes set which length.
const char* const OlxVisFuzzDims[] = { "geo",  "len_stamp", "len_keywords", "len_title", "len_comment", "geo_atom",
                                       "atom", "orbs",      "vib",          "reclas",    "three",       "uv",
                                       "pg",   "pairs" };

// Where "geo" is used it comes first, because the classic netCDF format accepts the record
// dimension only in that place. The table is static, so pointers to its entries stay valid.
const std::vector<OlxVisFuzzVar>& OlxVisFuzzVars()
{
    static const std::vector<OlxVisFuzzVar> vars = {
        { "timestamp", NC_CHAR, { "len_stamp" } },
        { "keywords", NC_CHAR, { "len_keywords" } },
        { "title", NC_CHAR, { "len_title" } },
        { "comment", NC_CHAR, { "len_comment" } },
        { "ngeos", NC_INT, {} },
        { "elect", NC_INT, {} },
        { "closed", NC_INT, {} },
        { "opened", NC_INT, {} },
        { "alpha", NC_INT, {} },
        { "beta", NC_INT, {} },
        { "fract", NC_DOUBLE, {} },
        { "molwt", NC_DOUBLE, {} },
        { "etime", NC_DOUBLE, {} },
        { "num_uv", NC_INT, {} },
        { "hesse", NC_INT, {} },
        { "geo_atnum", NC_INT, { "geo_atom" } },
        { "geo_na", NC_INT, { "geo_atom" } },
        { "geo_nb", NC_INT, { "geo_atom" } },
        { "geo_nc", NC_INT, { "geo_atom" } },
        { "atom_flag", NC_INT, { "geo_atom" } },
        { "geo_coord", NC_DOUBLE, { "geo_atom", "three" } },
        { "geo_optflag", NC_INT, { "geo_atom", "three" } },
        { "mass", NC_DOUBLE, { "atom" } },
        { "geo_index", NC_INT, { "geo" } },
        { "scf", NC_INT, { "geo" } },
        { "nscf", NC_INT, { "geo" } },
        { "opt", NC_INT, { "geo" } },
        { "hess_index", NC_INT, { "geo" } },
        { "hess_nvec", NC_INT, { "geo" } },
        { "hf", NC_DOUBLE, { "geo" } },
        { "gnorm", NC_DOUBLE, { "geo" } },
        { "rms_gnorm", NC_DOUBLE, { "geo" } },
        { "dipole", NC_DOUBLE, { "geo" } },
        { "rc", NC_DOUBLE, { "geo" } },
        { "rgrad", NC_DOUBLE, { "geo" } },
        { "dipole_moments", NC_DOUBLE, { "geo", "three" } },
        { "xyz", NC_DOUBLE, { "geo", "geo_atom", "three" } },
        { "uv-vis_excitation_energy", NC_DOUBLE, { "geo", "uv" } },
        { "uv-vis_wavelength", NC_DOUBLE, { "geo", "uv" } },
        { "uv-vis_oscillator_strength", NC_DOUBLE, { "geo", "uv" } },
        { "pgroup", NC_CHAR, { "geo", "pg" } },
        { "eiga", NC_DOUBLE, { "geo", "orbs" } },
        { "eigb", NC_DOUBLE, { "geo", "orbs" } },
        { "reclas", NC_INT, { "geo", "reclas" } },
        { "bond", NC_DOUBLE, { "geo", "pairs" } },
        { "charge", NC_DOUBLE, { "geo", "atom" } },
        { "mulliken", NC_DOUBLE, { "geo", "atom" } },
        { "esp", NC_DOUBLE, { "geo", "atom" } },
        { "freq", NC_DOUBLE, { "geo", "vib" } },
        { "f_err", NC_DOUBLE, { "geo", "vib" } },
        { "f_cst", NC_DOUBLE, { "geo", "vib" } },
        { "f_ir", NC_DOUBLE, { "geo", "vib" } },
        { "f_dip", NC_DOUBLE, { "geo", "vib", "three" } },
        { "xmode", NC_DOUBLE, { "geo", "vib", "atom", "three" } },
    };
    return vars;
}

// There are 18 words, picked with Small(17); a change in their number must be made in that call
// too.
const char* const OlxVisFuzzWords[] = { "PM3",   "AM1",     "UHF",    "FORCE",      "C.I.=2", "RECLAS(1,2)",
                                        "ESR",   "ANNEAL",  "PATH",   "IRC",        "DOUBLET", "MINVIS",
                                        "LTRD",  "TS",      "CHAIN",  "CHARGE=1",   "1SCF",    "COSMO" };

// The file built from the bytes, in memory; empty when the library refused
// the layout.
std::vector<char> OlxVisFuzzFile(OlxVisFuzzBytes& bytes)
{
    std::vector<long long> lengths;
    // The record count, 0 to 3, is kept apart from the lengths, since an unlimited dimension gets
    // its length only from the data written.
    const int records = bytes.Small(3);
    for (const char* dim : OlxVisFuzzDims) {
        const std::string name = dim;
        // This byte is drawn for every dimension, even when a branch below replaces the length.
        long long length = 1 + bytes.Small(7);
        if (name == "three")
            length = bytes.Small(7) == 0 ? 2 : 3;
        else if (name == "atom")
            length = bytes.Small(7) == 0 ? 1 + bytes.Small(7) : -1; // -1: as geo_atom
        else if (name == "pairs")
            length = bytes.Small(7) == 0 ? 1 + bytes.Small(15) : -1; // -1: atom(atom+1)/2
        else if (name.rfind("len_", 0) == 0)
            length = bytes.Small(40);
        lengths.push_back(length);
    }
    // Returns a reference, so that the -1 marks can be overwritten through it.
    const auto at = [&](const char* name) -> long long& {
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            if (std::string(OlxVisFuzzDims[i]) == name)
                return lengths[i];
        }
        return lengths[0];
    };
    // "atom" has to be settled before "pairs", which is computed from it: with geo_atom 4 and both
    // marked -1, atom becomes 4 and pairs 4 * 5 / 2 = 10.
    if (at("atom") < 0)
        at("atom") = at("geo_atom");
    if (at("pairs") < 0)
        at("pairs") = at("atom") * (at("atom") + 1) / 2;
    // NC_UNLIMITED is itself 0, so a length of 0 passed on would ask for a second record
    // dimension.
    for (long long& length : lengths) {
        if (length == 0 && &length != &lengths[0])
            length = 1; // only the record dimension may be empty
    }

    int id = -1;
    // The file lives in memory, so the name creates nothing on disk; 4096 is only the initial
    // size.
    if (nc_create_mem("fuzz.vis", NC_CLOBBER, 4096, &id) != NC_NOERR)
        return {};
    std::vector<int> dimIds;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        int dimId = -1;
        nc_def_dim(id, OlxVisFuzzDims[i], i == 0 ? NC_UNLIMITED : std::size_t(lengths[i]), &dimId);
        dimIds.push_back(dimId);
    }
    // Keeps the netCDF id beside the table entry, as skipped or refused variables make the ids
    // differ from the table positions.
    struct Defined
    {
        const OlxVisFuzzVar* var;
        int id;
    };
    std::vector<Defined> defined;
    // One byte decides on each variable. Once the input is used up the draw is 0, so the rest of
    // the table is left out.
    for (const OlxVisFuzzVar& var : OlxVisFuzzVars()) {
        // Most variables exist; the required ones are left out now and then.
        if (bytes.Small(15) == 0)
            continue;
        std::vector<int> ids;
        for (const char* dim : var.dims) {
            for (std::size_t i = 0; i < lengths.size(); ++i) {
                if (std::string(OlxVisFuzzDims[i]) == dim)
                    ids.push_back(dimIds[i]);
            }
        }
        int varId = -1;
        if (nc_def_var(id, var.name, var.type, int(ids.size()), ids.data(), &varId) == NC_NOERR)
            defined.push_back({ &var, varId });
    }
    // The classic format takes data only after define mode ends, hence one loop to define and
    // another to write.
    nc_enddef(id);
    for (const Defined& d : defined) {
        std::vector<std::size_t> start;
        std::vector<std::size_t> count;
        // Starting at 1 gives a scalar its single value. For xyz with 2 records, 4 atoms and three
        // = 3 the total is 24.
        std::size_t total = 1;
        for (const char* dim : d.var->dims) {
            const long long length = std::string(dim) == "geo" ? records : at(dim);
            start.push_back(0);
            count.push_back(std::size_t(length));
            total *= std::size_t(length);
        }
        // Happens with no records: the variable is still in the file, but without data.
        if (total == 0)
            continue;
        if (d.var->type == NC_CHAR) {
            std::string text;
            if (std::string(d.var->name) == "keywords") {
                // Real keywords are joined by blanks, because random characters would hardly ever
                // spell one.
                const int words = bytes.Small(4);
                for (int w = 0; w < words; ++w)
                    text += std::string(text.empty() ? "" : " ") + OlxVisFuzzWords[bytes.Small(17)];
            } else {
                // Characters run from the blank to 'z' (32 + 90 = 122), one byte each.
                for (std::size_t k = 0; k < total; ++k)
                    text += char(' ' + bytes.Small(90));
            }
            // The library reads exactly total characters, so the text is cut or padded to fit:
            // with total 5, "FORCE UHF" becomes "FORCE" and "UHF" gets two NULs.
            text.resize(total, '\0');
            nc_put_vara_text(id, d.id, start.data(), count.data(), text.data());
        } else if (d.var->type == NC_INT) {
            std::vector<int> values(total);
            for (int& value : values)
                value = bytes.Int();
            nc_put_vara_int(id, d.id, start.data(), count.data(), values.data());
        } else {
            std::vector<double> values(total);
            for (double& value : values)
                value = bytes.Double();
            nc_put_vara_double(id, d.id, start.data(), count.data(), values.data());
        }
    }
    // Closing this way passes ownership of the memory block to the caller, so it is copied into
    // the vector and then freed here.
    NC_memio memio{};
    if (nc_close_memio(id, &memio) != NC_NOERR)
        return {};
    std::vector<char> file(static_cast<char*>(memio.memory), static_cast<char*>(memio.memory) + memio.size);
    std::free(memio.memory);
    return file;
}

// A new file only this process can read, in a directory only it can enter.
QString OlxVisFuzzWrite(const std::vector<char>& file)
{
    // The directory is made on the first call and kept for later inputs. It is stored only once
    // mkdtemp has succeeded, so after a failure the next call tries again.
    static std::string dir;
    if (dir.empty()) {
        std::string pattern = QDir::tempPath().toStdString() + "/olxvis-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            return QString();
        dir = pattern;
    }
    // The counter gives each input its own name, as O_EXCL makes open fail on a path that already
    // exists.
    static unsigned serial = 0;
    const std::string path = dir + "/input" + std::to_string(++serial) + ".vis";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return QString();
    // A short write counts as a failure: the partial file is removed and the empty path makes the
    // caller skip this input.
    const ssize_t written = write(fd, file.data(), file.size());
    close(fd);
    if (written != ssize_t(file.size())) {
        unlink(path.c_str());
        return QString();
    }
    return QString::fromStdString(path);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PrepareFuzzApplication(argc, argv);
    return 0;
}

// Runs one input from bytes to file to reader. A layout the library refuses or a failed write ends
// the run early with 0, before a reader is made.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    OlxVisFuzzBytes bytes(data, size);
    const std::vector<char> file = OlxVisFuzzFile(bytes);
    if (file.empty())
        return 0;
    const QString path = OlxVisFuzzWrite(file);
    if (path.isEmpty())
        return 0;
    {
        // The inner block destroys the reader before the file is unlinked.
        CConnectionOlxVis reader(path, CFileOpenInfo(path, CConnectionOlxVis::FileTypeCode, 0), false);
        reader.TakeResultMessage();
    }
    // Each input's file is removed here, otherwise a long run would fill the temporary directory.
    unlink(QFile::encodeName(path).constData());
    return 0;
}
