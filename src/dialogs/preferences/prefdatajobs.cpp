// The command templates of the external jobs, how a job's execution mode
// chooses one, and the memory setting that the engine utilities receive
// through "DUVAR_MEMDEF".

#include "dialogs/preferences/prefdata.h"

#include "main/app/gapp.h"
#include "platform/environment.h"
#include "utils/core/trace.h"

namespace {

const QString MemDefVariable = QStringLiteral("DUVAR_MEMDEF");

// The built-in templates by kind; the second engine's kinds (0 to 3) have
// none. "\n" separates the command from the answer lines sent to the child.
const char* const DirectTemplates[JobKindCount] = {
    "",
    "",
    "",
    "",
    "@KXXW -run -inp=@INFILE -out=@OUTFILE",
    "@VOXMAKE @MEMORY @KIND @INFILE @OUTFILE @NPTS @HEADER",
    "@VOXMIX\n@KIND\n@INFILE1\ny\n@INFILE2\ny\n@OUTFILE\ny\n@SCALE\n",
    "@PTXCONV /3 @INFILE @OUTFILE",
    "@VIBSCAN @INFILE @SAVE @NFD @SEL\nn\n@TEMP\n@PRESS\n@SCALE\n@ISO\n@PROJ\n@SELINPUT\n",
    "@KMM @INFILE @OUTFILE",
    "@BROWSER @KORVANEHELP_URL",
    "@FILEEDITOR @INFILE",
};
const char* const ScriptTemplates[JobKindCount] = {
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "@KXX_SCRIPT @KXXW @INFILE @OUTFILE",
    "@VOXMAKE_SCRIPT @VOXMAKE @MEMORY @KIND @INFILE @OUTFILE @NPTS @HEADER",
    "@VOXMIX_SCRIPT @TMPFILE @VOXMIX @KIND @INFILE1 @INFILE2 @OUTFILE @SCALE",
    "@PTXCONV_SCRIPT @PTXCONV @INFILE @OUTFILE",
    "@VIBSCAN_SCRIPT @TMPFILE @VIBSCAN @INFILE @OUTFILE @SAVE @NFD @SEL\nn\n@TEMP\n@PRESS\n@SCALE\n@ISO\n@PROJ\n@SELINPUT\n",
    "@KMM_SCRIPT @KMM @INFILE @OUTFILE",
    "@KORVANEHELP_SCRIPT @KORVANEHELP_URL",
    "@FILEEDITOR_SCRIPT @INFILE",
};
const char* const PlainEngineTemplate = "@KXX @INFILE @OUTFILE";

// Whether DUVAR_MEMDEF was ever set by this program: only then is a value
// removed again, so one that the user's environment gave stays.
bool memDefSet = false;

bool KnownKind(int kind)
{
    return unsigned(kind) < unsigned(JobKindCount);
}

// Kilowords per unit as a fraction numerator / denominator.
bool KiloWordsPerUnit(int unit, qint64& numerator, qint64& denominator)
{
    switch (unit) {
    case KiloWords: numerator = 1; denominator = 1; return true;
    case MegaWords: numerator = 1000; denominator = 1; return true;
    case GigaWords: numerator = 1000000; denominator = 1; return true;
    case KiloBytes: numerator = 1; denominator = 8; return true;
    case MegaBytes: numerator = 125; denominator = 1; return true;
    case GigaBytes: numerator = 125000; denominator = 1; return true;
    default: return false;
    }
}

} // namespace

void CPrefData::InitDirectTemplates(CPrefRecord& target)
{
    for (int kind = 0; kind < JobKindCount; ++kind)
        target.m_CustomCommandLine[kind] = QString::fromLatin1(DirectTemplates[kind]);
}

QString CPrefData::GetJobCommandLine(int mode, int kind) const
{
    // A kind outside the tables has no template in any mode.
    if (!KnownKind(kind))
        return QString();
    switch (mode) {
    case DirectExecution:
        return DefaultRecord().m_CustomCommandLine[kind];
    case ScriptExecution:
        return ScriptTemplates[kind] ? QString::fromLatin1(ScriptTemplates[kind]) : QString();
    case CustomExecution:
        return record.m_CustomCommandLine[kind];
    case PlainEngineExecution:
        return kind == KorvaneJobKind ? QString::fromLatin1(PlainEngineTemplate) : QString();
    default:
        return QString();
    }
}

qint64 ConvertMemoryUnits(int from, int to, qint64 amount)
{
    if (from == to)
        return amount;
    qint64 numerator = 0;
    qint64 denominator = 1;
    // 64 bits: 3000 GW are 3e9 kilowords, more than an int holds.
    if (!KiloWordsPerUnit(from, numerator, denominator))
        return 0;
    const qint64 kiloWords = amount * numerator / denominator;
    if (!KiloWordsPerUnit(to, numerator, denominator))
        return 0;
    return kiloWords * denominator / numerator;
}

QString CPrefData::MemoryDefinition(int kind) const
{
    if (!KnownKind(kind) || record.m_MemoryValue[kind] <= 0)
        return QString();
    const qint64 kiloWords = ConvertMemoryUnits(record.m_MemoryUnits[kind], KiloWords, record.m_MemoryValue[kind]);
    return QString::number(kiloWords) + QStringLiteral("000");
}

void CPrefData::SetMemDefEnvironment(int kind) const
{
    if (!KnownKind(kind))
        return;
    if (record.m_MemoryValue[kind] > 0) {
        const QString definition = MemoryDefinition(kind);
        if (GApp::EnvironmentVariable(MemDefVariable) != definition) {
            qCDebug(VelorixTrace, "Setting DUVAR_MEMDEF to %s using SetEnvironmentVariable()",
                qPrintable(definition));
            Environment::SetVariable(MemDefVariable, definition);
            memDefSet = true;
        }
    } else if (memDefSet && !GApp::EnvironmentVariable(MemDefVariable).isEmpty()) {
        qCDebug(VelorixTrace, "Unsetting DUVAR_MEMDEF using SetEnvironmentVariable()");
        Environment::UnsetVariable(MemDefVariable);
    }
}
