/*
 * Keeps three things in step: the choice in the settings store, the desktop's own registrations,
 * and the objects that edit the choice. Each object has its own table, while the default,
 * previous, saved and queried tables form one set shared by the whole process. Loading fills the
 * saved table and copies it into the object; saving goes the other way and then emits
 * regUpdated(), on which the followers that still match the previous table take the saved one.
 * Saving does not touch the desktop: ApplyAssociations is a separate step that writes a table
 * there.
 */
#include "utils/core/desktopdata.h"

#include "dialogs/preferences/prefdata.h"
#include "icons/iconfactory.h"
#include "main/app/appregistry.h"
#include "main/app/gapp.h"
#include "main/app/product.h"
#include "platform/desktopassociations.h"
#include "platform/useraccount.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

namespace {

// The position in this list is the kind number used in the tables, so the order must stay as it
// is. The full text is also the key under which a kind's value is stored, and FileKindText cuts
// the kind name and the extension out of it; rewording an entry therefore also changes its key.
const char* const KindTexts[AssociationTable::KindCount] = {
    "Korvane Input Files (*.com)",
    "Korvane Input Files (*.kjf)",
    "Korvane Output Files (*.log)",
    "Korvane Output Files (*.out)",
    "Korvane Formatted Checkpoint Files (*.fch)",
    "Korvane Formatted Checkpoint Files (*.fchk)",
    "Korvane Checkpoint Files (*.chk)",
    "Cube Files (*.cub)",
    "Cube Files (*.cube)",
    "Protein Data Bank Files (*.pdb)",
    "Protein Data Bank Files (*.pdb1)",
    "MDL Files (*.mol)",
    "MDL Files (*.rxn)",
    "MDL Files (*.sdf)",
    "Sybyl MOL2 Files (*.ml2)",
    "Sybyl MOL2 Files (*.mol2)",
    "Crystallographic Information Files (*.cif)",
};
// Index of the first "*.pdb" entry above. It and CheckpointKind are positions in KindTexts and
// must move with the rows if one is inserted before them.
constexpr int FirstUnassociatedKind = 9;
// The binary checkpoint kind: its own icon, and not a kind of plain text.
constexpr int CheckpointKind = 6;

const QString DesktopGroup = QStringLiteral("Desktop");

// Shared by every object: defaults, previous, saved and queried tables, and
// whether the first read of the settings succeeded.
struct SharedTables
{
    // Indexed by TableCode. Slot 0 is not used, because OwnTable stands for the object's m_Table.
    AssociationTable tables[5];
    // Stays false after a failed read, so the next object constructed tries again.
    bool loaded = false;
};

SharedTables& Shared()
{
    // Built on first use, when the AssociationTable constructor gives all the tables the default
    // values.
    static SharedTables shared;
    return shared;
}

QString ScopeKey(int scope)
{
    return QStringLiteral("File Extension Association - ") + ScopeName(scope);
}

// Builds the kinds in table order, so that index i here, in the flags passed to Apply and in the
// result of Query means the same kind. Kind 7 becomes "Cube File" with ".cub"; kind 8 has the same
// name but ".cube".
std::vector<DesktopAssociations::FileKind> DesktopFileKinds()
{
    std::vector<DesktopAssociations::FileKind> kinds;
    for (int kind = 0; kind < AssociationTable::KindCount; ++kind) {
        DesktopAssociations::FileKind k;
        k.kindName = FileKindText(kind, 1);
        k.extension = FileKindText(kind, 2);
        k.icon = kind == CheckpointKind ? 2 : 1;
        k.plainText = kind != CheckpointKind;
        kinds.push_back(k);
    }
    return kinds;
}

DesktopAssociations::Program DesktopProgram()
{
    DesktopAssociations::Program program;
    program.name = AppNameAndVersion();
    program.version = ProductVersion();
    // cleanPath drops the doubled slash that arises when the folder already ends in one:
    // "/opt/app/" gives "/opt/app/velorix".
    program.path = QDir::cleanPath(GApp::AppExeDir().trimmed() + QStringLiteral("/velorix"));
    return program;
}

QByteArray DesktopIconPng(const char* name)
{
    IconFactory* factory = GlobalIconFactory();
    if (!factory)
        return QByteArray();
    // Size code 2: the 32-pixel table, the size the type icons are filed under.
    const QImage image = factory->findImage(2, QString::fromLatin1(name), IconFactory::Plain);
    QByteArray png;
    QBuffer buffer(&png);
    // The checks run from left to right, so nothing is encoded without an image. An empty array
    // stands for every failure, and ApplyAssociations passes it on as it is.
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return QByteArray();
    return png;
}

} // namespace

AssociationTable::AssociationTable()
{
    for (auto& scope : values)
        for (int kind = 0; kind < KindCount; ++kind)
            scope[kind] = kind < FirstUnassociatedKind ? AssociatedFlag : 0;
}

bool AssociationTable::operator==(const AssociationTable& other) const
{
    for (int scope = 0; scope < ScopeCount; ++scope)
        for (int kind = 0; kind < KindCount; ++kind)
            if (values[scope][kind] != other.values[scope][kind])
                return false;
    return true;
}

// Kind 0 gives "Korvane Input Files (*.com)" for form 0, "Korvane Input File" for form 1 and
// ".com" for form 2.
QString FileKindText(int kind, int form)
{
    if (kind < 0 || kind >= AssociationTable::KindCount)
        return QString();
    const QString text = QString::fromLatin1(KindTexts[kind]).trimmed();
    if (form == 0)
        return text;
    if (form == 1) {
        const int open = text.indexOf(QLatin1Char('('));
        if (open < 0)
            return QString();
        return text.left(open).replace(QStringLiteral("Files"), QStringLiteral("File")).trimmed();
    }
    if (form == 2) {
        const int star = text.indexOf(QLatin1Char('*'));
        if (star < 0)
            return QString();
        // The dot stays with the extension: for kind 0 this is ".com)", from which the bracket is
        // cut next.
        QString extension = text.mid(star + 1);
        const int close = extension.indexOf(QLatin1Char(')'));
        if (close < 0)
            return QString();
        extension.truncate(close);
        // In a text with several patterns in the brackets, only the first would count.
        const int blank = extension.indexOf(QLatin1Char(' '));
        return blank < 0 ? extension : extension.left(blank);
    }
    return QString();
}

QString ScopeName(int scope)
{
    return scope == 1 ? QStringLiteral("Global") : QStringLiteral("User");
}

CDesktopData::CDesktopData(QObject* parent)
    : QObject(parent)
{
    SharedTables& shared = Shared();
    if (!shared.loaded) {
        // Until a read succeeds, each new object starts the saved and previous tables over from
        // the defaults.
        m_Table = shared.tables[SavedTable] = shared.tables[PreviousTable] = shared.tables[DefaultTable];
        QueryRegistry(true, QueriedTable);
        shared.loaded = LoadRegData(true);
    } else if (!parent || !parent->inherits("CPrefData")) {
        // The preferences' own object does not follow itself.
        CPrefData* preferences = GlobalPrefData();
        // Only saves made through the preferences' object reach the followers, since this is the
        // one sender they connect to.
        if (preferences && preferences->GetDesktopData())
            connect(preferences->GetDesktopData(), &CDesktopData::regUpdated, this, &CDesktopData::RegUpdatedSlot);
    }
    // Later objects start here from the saved table without reading the settings again.
    m_Table = shared.tables[SavedTable];
}

// The copy makes no connection to the preferences' object, so it does not follow later saves.
CDesktopData::CDesktopData(const CDesktopData& other)
    : QObject(other.parent()), m_Table(other.m_Table)
{
    NotifyChanged();
}

CDesktopData& CDesktopData::operator=(const CDesktopData& other)
{
    // Only the table is taken over; the parent and the connections of this object stay as they
    // are.
    CopyFrom(&other);
    return *this;
}

CDesktopData::~CDesktopData()
{
    // Receivers are told while this is still a whole CDesktopData. The disconnect then keeps the
    // QObject destructor, which emits the same signal, from telling them a second time.
    emit destroyed(this);
    disconnect();
}

bool CDesktopData::Usable(int scope, int kind) const
{
    // The one range check for all element access: outside it reads give 0, flag tests are false
    // and writes are ignored.
    return scope >= 0 && scope < AssociationTable::ScopeCount && kind >= 0 && kind < AssociationTable::KindCount;
}

int CDesktopData::Value(int scope, int kind) const
{
    return Usable(scope, kind) ? m_Table.values[scope][kind] : 0;
}

void CDesktopData::SetValue(int scope, int kind, int value, bool notify)
{
    if (!Usable(scope, kind))
        return;
    m_Table.values[scope][kind] = value;
    if (notify)
        NotifyChanged();
}

void CDesktopData::SetFlags(int scope, int kind, int mask, bool notify)
{
    SetValue(scope, kind, Value(scope, kind) | mask, notify);
}

void CDesktopData::ClearFlags(int scope, int kind, int mask, bool notify)
{
    // With mask 2 a value of 2 becomes 0, and other bits are kept. When notify is set the signals
    // go out even if the value did not change.
    SetValue(scope, kind, Value(scope, kind) & ~mask, notify);
}

bool CDesktopData::TestFlags(int scope, int kind, int mask) const
{
    return (Value(scope, kind) & mask) != 0;
}

AssociationTable CDesktopData::GetTable(int code) const
{
    if (code == OwnTable)
        return m_Table;
    if (code >= DefaultTable && code <= SavedTable)
        return Shared().tables[code];
    return Shared().tables[QueriedTable];
}

void CDesktopData::SetTable(int code, const AssociationTable& table)
{
    // Codes outside 0 to 4 are ignored here, whereas GetTable answers them with the queried table.
    if (code == OwnTable) {
        m_Table = table;
        NotifyChanged();
    } else if (code >= DefaultTable && code <= QueriedTable) {
        Shared().tables[code] = table;
    }
}

void CDesktopData::ResetToDefaults()
{
    m_Table = Shared().tables[DefaultTable];
    NotifyChanged();
}

void CDesktopData::CopyFrom(const CDesktopData* other)
{
    if (!other)
        return;
    m_Table = other->m_Table;
    NotifyChanged();
}

bool CDesktopData::LoadRegData(bool fromSettings)
{
    SharedTables& shared = Shared();
    if (fromSettings) {
        CAppRegistry* store = GlobalAppRegistry();
        for (int scope = 0; scope < AssociationTable::ScopeCount; ++scope) {
            // A group that cannot be opened ends the load before the object's own table is touched
            // or anyone is notified.
            if (!store->OpenGroup(DesktopGroup, false, ScopeKey(scope)))
                return false;
            for (int kind = 0; kind < AssociationTable::KindCount; ++kind)
                store->ReadInt(FileKindText(kind, 0), &shared.tables[SavedTable].values[scope][kind], nullptr);
            store->CloseAllKeys();
        }
        // With both tables equal, an object holding the loaded values counts as unchanged when the
        // next save arrives.
        shared.tables[PreviousTable] = shared.tables[SavedTable];
    }
    m_Table = shared.tables[SavedTable];
    NotifyChanged();
    return true;
}

bool CDesktopData::SaveRegData(bool fromObject)
{
    SharedTables& shared = Shared();
    // With fromObject false the defaults are saved, but this object's own table is left alone.
    const AssociationTable source = fromObject ? m_Table : shared.tables[DefaultTable];
    // The previous table takes the saved one once for both scopes, so that
    // the follow rule still sees the choice made before this save.
    shared.tables[PreviousTable] = shared.tables[SavedTable];
    shared.tables[SavedTable] = source;
    CAppRegistry* store = GlobalAppRegistry();
    for (int scope = 0; scope < AssociationTable::ScopeCount; ++scope) {
        if (!store->OpenGroup(DesktopGroup, true, ScopeKey(scope)))
            return false;
        for (int kind = 0; kind < AssociationTable::KindCount; ++kind)
            store->WriteInt(FileKindText(kind, 0), source.values[scope][kind],
                            shared.tables[DefaultTable].values[scope][kind]);
        store->CloseAllKeys();
    }
    // Must come after both shared tables are set, because RegUpdatedSlot compares with the
    // previous table and copies the saved one.
    emit regUpdated();
    return true;
}

bool CDesktopData::QueryRegistry(bool query, int target)
{
    SharedTables& shared = Shared();
    if (query) {
        const auto kinds = DesktopFileKinds();
        const auto program = DesktopProgram();
        for (int scope = 0; scope < AssociationTable::ScopeCount; ++scope) {
            // The result is read by kind number, so it must hold one entry for each kind passed
            // in.
            const std::vector<bool> found = DesktopAssociations::Query(scope, kinds, program);
            for (int kind = 0; kind < AssociationTable::KindCount; ++kind)
                shared.tables[QueriedTable].values[scope][kind] = found[size_t(kind)] ? AssociationTable::AssociatedFlag : 0;
        }
    }
    // Going through SetTable means that target OwnTable notifies. With target QueriedTable the
    // table is copied onto itself, which changes nothing.
    SetTable(target, shared.tables[QueriedTable]);
    return true;
}

bool CDesktopData::ApplyAssociations(bool apply, int source)
{
    // A copy, so the wanted state stays fixed while the desktop is written.
    const AssociationTable wanted = GetTable(source);
    if (apply) {
        const auto kinds = DesktopFileKinds();
        const auto program = DesktopProgram();
        const QByteArray programIcon = DesktopIconPng("appvx");
        const QByteArray documentIcon = DesktopIconPng("doc");
        for (int scope = 0; scope < AssociationTable::ScopeCount; ++scope) {
            // Everyone owns their own associations; the computer's are the
            // super-user's.
            if (scope == 1 && !IsUserAdministrator())
                continue;
            std::vector<bool> on;
            for (int kind = 0; kind < AssociationTable::KindCount; ++kind)
                on.push_back((wanted.values[scope][kind] & AssociationTable::AssociatedFlag) != 0);
            // A failed write leaves the kinds as the next query finds them.
            DesktopAssociations::Apply(scope, kinds, on, program, programIcon, documentIcon);
        }
    }
    // With apply false this is the only effect: the table is recorded as the queried state and the
    // desktop is not written.
    Shared().tables[QueriedTable] = wanted;
    return true;
}

void CDesktopData::RegUpdatedSlot()
{
    // Suppose a kind goes from 2 to 0 in a save. An object still equal to the previous table, with
    // 2, takes the 0; one that differs from that table in even a single kind keeps its whole
    // table.
    if (m_Table != Shared().tables[PreviousTable])
        return; // changed locally
    m_Table = Shared().tables[SavedTable];
    NotifyChanged();
}

void CDesktopData::NotifyChanged()
{
    emit dataChanged();
    emit dataUpdated();
}
