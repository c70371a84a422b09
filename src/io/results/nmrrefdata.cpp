/*
 * Keeps reference shieldings by atomic number in one table shared by the whole program. Lookup
 * fills it through Load while it is empty, and the width queries start the same loading through
 * Lookup. After Release, the next query reads the file again.
 */
#include "io/results/nmrrefdata.h"

#include "main/app/gapp.h"
#include "main/app/isotopes.h"
#include "utils/core/trace.h"
#include "utils/text/textlist.h"

#include <QFile>
#include <QLocale>
#include <QtDebug>

namespace {

// The bucket count the table was sized for; more elements only cost a note.
constexpr int TableBuckets = 17;

} // namespace

std::map<int, CNmrRefData::ItemList>& CNmrRefData::Table()
{
    static std::map<int, ItemList> table;
    return table;
}

QString& CNmrRefData::WidestLabelText()
{
    static QString text;
    return text;
}

QString& CNmrRefData::WidestValueText()
{
    static QString text;
    return text;
}

bool CNmrRefData::Load(const QString& path, bool keep)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    // The width texts are not reset here, so they still cover items loaded earlier.
    if (!keep)
        Table().clear();

    const QLocale c = QLocale::c();
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine());
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList words = SplitQuoted(line, true);
        if (words.size() < 3)
            continue;
        const int atomicNumber = AtomicNumberFromSymbol(words[0]);
        bool isNumber = false;
        // The C locale makes "." the decimal point whatever the user's settings. The number is
        // only a test; the item keeps the text.
        c.toDouble(words[1], &isNumber);
        if (atomicNumber < 1 || atomicNumber > 115 || !isNumber)
            continue;
        Table()[atomicNumber].push_back({words[0], words[2], words[1]});
        if (words[1].size() > WidestValueText().size())
            WidestValueText() = words[1];
        if (words[2].size() > WidestLabelText().size())
            WidestLabelText() = words[2];
    }
    if (ElementCount() > TableBuckets)
        qCDebug(VelorixTrace, "CNmrRefData::m_Table needs resized (%d).", ElementCount());
    return true;
}

const CNmrRefData::ItemList* CNmrRefData::Lookup(int atomicNumber)
{
    // While the table stays empty, for instance without a readable file, each lookup tries to load
    // again.
    if (Table().empty())
        Load(GApp::AppDataDir() + QStringLiteral("/nmr.data"), true);
    const auto found = Table().find(atomicNumber);
    return found == Table().end() ? nullptr : &found->second;
}

QString CNmrRefData::WidestLabel()
{
    // No item is stored under 0, so this call serves only to load the table.
    if (WidestLabelText().isEmpty())
        Lookup(0);
    return WidestLabelText();
}

QString CNmrRefData::WidestValue()
{
    if (WidestValueText().isEmpty())
        Lookup(0);
    return WidestValueText();
}

void CNmrRefData::Release()
{
    Table().clear();
    WidestLabelText().clear();
    WidestValueText().clear();
}

void ReleaseNmrRefData()
{
    CNmrRefData::Release();
}
