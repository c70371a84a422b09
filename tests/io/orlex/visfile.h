/*
 * Collects dimensions and variables in memory and turns them into a netCDF file only when Write is
 * called. Until then a test can start from a complete description and replace, edit or remove
 * single entries to get the variant it needs. Variables refer to dimensions by name, and the names
 * are looked up during Write, so the two may be declared in any order and a dimension may change
 * its length without touching the variables that use it.
 */
#ifndef VELORIX_TESTS_IO_ORLEX_VISFILE_H
#define VELORIX_TESTS_IO_ORLEX_VISFILE_H

// Visualisation files of the second engine for the tests, written through the
// netCDF C interface from small tables: dimensions by name and length, and
// variables by name, type, dimensions and values (flattened, last dimension
// fastest). Values that the table leaves out are written as fill values.

#include <QFile>
#include <QString>

#include <netcdf.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

class VisFile
{
public:
    // Numbers serve both the int and the double type, since a double holds every 32-bit int
    // exactly; text is used for NC_CHAR alone.
    struct Variable
    {
        std::string name;
        nc_type type = NC_DOUBLE;
        std::vector<std::string> dims;
        std::vector<double> numbers;
        std::string text;
    };

    // A length of 0 with records >= 0 makes the unlimited dimension.
    void Dim(const std::string& name, long long length)
    {
        // Declaring a name again replaces the old entry instead of adding a second one, which
        // netCDF would refuse as a duplicate.
        RemoveDim(name);
        m_Dims.push_back({ name, length, false });
    }
    void Records(const std::string& name, long long records)
    {
        RemoveDim(name);
        // The length of an unlimited entry is the number of records to write; the definition
        // itself passes NC_UNLIMITED, which carries no count.
        m_Dims.push_back({ name, records, true });
    }
    void Ints(const std::string& name, std::vector<std::string> dims, std::vector<double> values)
    {
        Set({ name, NC_INT, std::move(dims), std::move(values), {} });
    }
    void Doubles(const std::string& name, std::vector<std::string> dims, std::vector<double> values)
    {
        Set({ name, NC_DOUBLE, std::move(dims), std::move(values), {} });
    }
    void Text(const std::string& name, std::vector<std::string> dims, const std::string& text)
    {
        Set({ name, NC_CHAR, std::move(dims), {}, text });
    }
    void Remove(const std::string& name)
    {
        m_Vars.erase(std::remove_if(m_Vars.begin(), m_Vars.end(), [&](const Variable& v) { return v.name == name; }),
                     m_Vars.end());
    }
    // Gives access for editing in place, or null for an unknown name. The pointer goes into the
    // vector, so adding or removing variables can invalidate it.
    Variable* Find(const std::string& name)
    {
        for (Variable& v : m_Vars) {
            if (v.name == name)
                return &v;
        }
        return nullptr;
    }

    // Writes the file (classic format unless asked otherwise); a failure
    // fails the test.
    void Write(const QString& path, int format = NC_CLOBBER) const
    {
        // ASSERT_EQ returns from this function only, so the calling test goes on after a failure
        // unless it checks for one.
        int id = -1;
        const QByteArray name = QFile::encodeName(path);
        ASSERT_EQ(nc_create(name.constData(), format, &id), NC_NOERR);
        std::vector<int> dimIds;
        for (const DimEntry& d : m_Dims) {
            int dimId = -1;
            ASSERT_EQ(nc_def_dim(id, d.name.c_str(), d.unlimited ? NC_UNLIMITED : std::size_t(d.length), &dimId),
                      NC_NOERR)
                << d.name;
            dimIds.push_back(dimId);
        }
        std::vector<int> varIds;
        for (const Variable& v : m_Vars) {
            std::vector<int> ids;
            for (const std::string& dim : v.dims)
                ids.push_back(dimIds[std::size_t(DimIndex(dim))]);
            int varId = -1;
            ASSERT_EQ(nc_def_var(id, v.name.c_str(), v.type, int(ids.size()), ids.data(), &varId), NC_NOERR)
                << v.name;
            varIds.push_back(varId);
        }
        // The classic format accepts data only once define mode has ended, hence the separate
        // loops for definitions and values.
        ASSERT_EQ(nc_enddef(id), NC_NOERR);
        for (std::size_t k = 0; k < m_Vars.size(); ++k) {
            const Variable& v = m_Vars[k];
            std::vector<std::size_t> start(v.dims.size(), 0);
            std::vector<std::size_t> count;
            // Starting from 1 gives a variable without dimensions its single value; lengths 2 and
            // 3 give 6, and a dimension without records gives 0.
            std::size_t total = 1;
            for (const std::string& dim : v.dims) {
                count.push_back(std::size_t(m_Dims[std::size_t(DimIndex(dim))].length));
                total *= count.back();
            }
            if (v.type == NC_CHAR) {
                std::string text = v.text;
                // Pads short text with NULs, or cuts longer text, to exactly the size netCDF will
                // read from the buffer.
                text.resize(total, '\0');
                if (total > 0) {
                    ASSERT_EQ(nc_put_vara_text(id, varIds[k], start.data(), count.data(), text.data()), NC_NOERR);
                }
                continue;
            }
            if (v.numbers.empty() || total == 0)
                continue; // left to the fill values
            ASSERT_EQ(v.numbers.size(), total) << v.name;
            if (v.type == NC_INT) {
                std::vector<int> ints(v.numbers.begin(), v.numbers.end());
                ASSERT_EQ(nc_put_vara_int(id, varIds[k], start.data(), count.data(), ints.data()), NC_NOERR)
                    << v.name;
            } else {
                ASSERT_EQ(nc_put_vara_double(id, varIds[k], start.data(), count.data(), v.numbers.data()), NC_NOERR)
                    << v.name;
            }
        }
        ASSERT_EQ(nc_close(id), NC_NOERR);
    }

    void RemoveDim(const std::string& name)
    {
        // Variables that name the dimension are kept, so they must be removed or the dimension
        // declared again before Write.
        m_Dims.erase(std::remove_if(m_Dims.begin(), m_Dims.end(), [&](const DimEntry& d) { return d.name == name; }),
                     m_Dims.end());
    }

private:
    struct DimEntry
    {
        std::string name;
        long long length;
        bool unlimited;
    };

    void Set(Variable variable)
    {
        Remove(variable.name);
        m_Vars.push_back(std::move(variable));
    }
    int DimIndex(const std::string& name) const
    {
        // The position equals the index into the ids that Write collects, as it defines the
        // dimensions in this same order.
        for (std::size_t i = 0; i < m_Dims.size(); ++i) {
            if (m_Dims[i].name == name)
                return int(i);
        }
        ADD_FAILURE() << "no dimension " << name;
        return 0;
    }

    std::vector<DimEntry> m_Dims;
    std::vector<Variable> m_Vars;
};

#endif
