/*
 * Shows a basis set as a row of combo boxes whose positions are the values of a CBasisData.
 * SetData puts a record into the combos and Data reads them back, while baseSlot follows a change
 * by showing just the parts that suit the chosen base and emitting basis_changed. The custom names
 * live in a program-wide list: an edit in one chooser is written there, and the list's
 * CustomBasisChanged signal makes a chooser refresh its own copy.
 */
#include "dialogs/setup/basiswidget.h"

#include "utils/core/messagebox.h"
#include "utils/core/persistentdata.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/widgetutil.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// Base-set positions whose names take extra parts.
enum { Sto3G = 0, Basis321G = 1, Basis631G = 2, Basis6311G = 3, CcPVDZ = 4, CcPVQZ = 6 };
// The items that the small base sets cannot take: "**" and "++".
const int DoubleStar = 2;
const int DoublePlus = 2;

TComboBox* MakeCombo(QWidget* parent, const char* name, const QStringList& items)
{
    auto* combo = new TComboBox(false, parent, name);
    combo->insertStringList(items, -1);
    return combo;
}

QHBoxLayout* FrameRow(QWidget* owner, const char* name, int spacing)
{
    // Handing the owner to the constructor installs the row as its layout, so the owner must not
    // have a layout yet.
    auto* row = new QHBoxLayout(owner);
    row->setObjectName(QLatin1String(name));
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

} // namespace

CBasisWidget::CBasisWidget(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(QLatin1String(name));
    // A new chooser offers the usual starting basis rather than none.
    m_data.SetDefaultBasis();
    BuildWidgets();
}

void CBasisWidget::BuildWidgets()
{
    if (m_built)
        return;
    QHBoxLayout* row = FrameRow(this, "basis_layout", m_spacing);

    m_label = new QLabel(tr("<nobr>Basis Set:"), this);
    m_label->setObjectName(QStringLiteral("basis_label"));
    m_label->setTextFormat(Qt::RichText);
    row->addWidget(m_label);
    row->addSpacing(5);

    m_aug = MakeCombo(this, "aug", {QString(), "aug-"});
    // The item order must follow the keyword tables of CBasisData, as positions are copied over
    // unchanged; "Custom..." lands on 15, which is CustomBase.
    m_base = MakeCombo(this, "base",
                       {"STO-3G", "3-21G", "6-31G", "6-311G", "cc-pVDZ", "cc-pVTZ", "cc-pVQZ", "LanL2DZ", "LanL2MB",
                        "SDD", "DGDZVP", "DGDZVP2", "DGTZVP", "GEN", "GENECP", "Custom..."});
    m_base->setMaxVisibleItems(16);
    m_diffuse = MakeCombo(this, "diffuse", {QString(), "+", "++"});
    m_star = MakeCombo(this, "star", {QString(), "*", "**"});
    for (QWidget* combo : std::initializer_list<QWidget*>{m_aug, m_base, m_diffuse, m_star})
        row->addWidget(combo);

    m_polarizationFrame = new QFrame(this);
    m_polarizationFrame->setObjectName(QStringLiteral("polarization_frame"));
    BuildPolarizationFrame(m_polarizationFrame);
    m_polarizationFrame->hide();
    row->addWidget(m_polarizationFrame);

    m_custom = new TComboBox("{No Basis}", this, "custom_basis");
    m_custom->insertStringList(GlobalPersistentData()->GetCustomBasis(false), -1);
    // Letters and digits of any script count as word characters.
    auto* validator = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[\\w\\,\\(\\)\\{\\}\\+\\-\\*\\ ]+"),
                           QRegularExpression::UseUnicodePropertiesOption),
        m_custom);
    // The braces and the space are in the allowed set, so the placeholder "{No Basis}" passes as
    // well.
    validator->setObjectName(QStringLiteral("cust_basis_validator"));
    m_custom->setValidator(validator);
    m_custom->hide();
    row->addWidget(m_custom);

    m_auxiliaryFrame = new QFrame(this);
    m_auxiliaryFrame->setObjectName(QStringLiteral("auxillary_frame"));
    BuildFittingSetFrame(m_auxiliaryFrame);
    m_auxiliaryFrame->hide();
    row->addWidget(m_auxiliaryFrame);
    row->addStretch();

    // Set before the next two calls, since SetData would skip the combos and baseSlot would return
    // at once while it is false.
    m_built = true;
    SetData(m_data);
    baseSlot();

    ConnectAllChangeSignals(this, this, SLOT(baseSlot()));
    connect(GlobalPersistentData(), &CPersistentData::CustomBasisChanged, this,
            &CBasisWidget::UpdateCustomBasisSlot);
    // The custom list is shared by every chooser, so its edits go to the
    // program-wide list first.
    disconnect(m_custom, nullptr, this, nullptr);
    // These two must follow the disconnect above, which drops every connection from m_custom to
    // this chooser and would take them along.
    connect(m_custom, &QComboBox::textActivated, this, &CBasisWidget::CustomBasisActivatedSlot);
    connect(m_custom, &TComboBox::deleteItem, this, &CBasisWidget::CustomBasisActivatedSlot);
}

void CBasisWidget::BuildPolarizationFrame(QFrame* frame)
{
    QHBoxLayout* row = FrameRow(frame, "polarization_layout", m_spacing);
    auto addLabel = [&](const char* text, const char* name) {
        auto* label = new QLabel(QLatin1String(text), frame);
        label->setObjectName(QLatin1String(name));
        row->addWidget(label);
    };
    m_heavy = MakeCombo(frame, "heavy", {QString(), "d", "2d", "3d", "df", "2df", "3df"});
    m_lite = MakeCombo(frame, "lite", {QString(), "p", "2p", "3p", "pd", "2pd", "3pd"});
    addLabel("(", "polarization_label1");
    row->addWidget(m_heavy);
    addLabel(",", "polarization_label2");
    row->addWidget(m_lite);
    addLabel(")", "polarization_label3");
}

void CBasisWidget::BuildFittingSetFrame(QFrame* frame)
{
    QHBoxLayout* row = FrameRow(frame, "auxillary_layout", m_spacing);
    auto* label = new QLabel(tr("<nobr>Fitting Set:  "), frame);
    label->setObjectName(QStringLiteral("aux_seperator"));
    m_auxbasis = MakeCombo(frame, "auxbasis",
                           {QString(), "Defult Fitting Set", "AUTO", "DEF2SV", "DEF2TZV", "QZV", "DGA1", "DGA2",
                            "ASV", "ATZ"});
    row->addWidget(label);
    row->addWidget(m_auxbasis);
}

QList<TComboBox*> CBasisWidget::Combos() const
{
    return {m_aug, m_base, m_diffuse, m_star, m_heavy, m_lite, m_custom, m_auxbasis};
}

void CBasisWidget::SetData(const CBasisData& data)
{
    if (m_built) {
        // Blocks the chooser's own signals, not those of the combos: baseSlot may still run while
        // the combos are being filled, but its basis_changed stays silent.
        const bool wasBlocked = blockSignals(true);
        EnableAllComboBoxItems(this);
        // A position the list lacks (a damaged store) shows the empty item,
        // which is what the keyword makes of it, rather than leaving the
        // earlier choice on screen for Data() to read back.
        auto show = [](TComboBox* combo, int position) {
            combo->setCurrentItem(position >= 0 && position < combo->count() ? position : 0);
        };
        show(m_aug, data.m_augment);
        // An unset base shows no item at all.
        m_base->setCurrentIndex(data.m_baseSet >= 0 && data.m_baseSet < m_base->count() ? data.m_baseSet : -1);
        show(m_diffuse, data.m_diffuse);
        show(m_star, data.m_star);
        show(m_heavy, data.m_heavyPolarization);
        show(m_lite, data.m_lightPolarization);
        m_custom->setEditText(data.m_customBasis);
        show(m_auxbasis, data.m_fittingSet);
        blockSignals(wasBlocked);
    }
    // The argument may be m_data itself, as in BuildWidgets; CopyFrom returns at once in that
    // case.
    m_data.CopyFrom(data);
    // Runs after the signal state is restored, so a load is announced once, when the combos are
    // complete. It can also move a combo that does not suit the base: "**" loaded with STO-3G ends
    // up empty.
    baseSlot();
}

CBasisData& CBasisWidget::GetData(CBasisData& destination) const
{
    if (m_built) {
        destination.m_augment = m_aug->currentIndex();
        // No selection reads as -1, which is UnsetBase, so an unset base survives the trip through
        // the combo.
        destination.m_baseSet = m_base->currentIndex();
        destination.m_star = m_star->currentIndex();
        destination.m_diffuse = m_diffuse->currentIndex();
        destination.m_heavyPolarization = m_heavy->currentIndex();
        destination.m_lightPolarization = m_lite->currentIndex();
        destination.m_fittingSet = m_auxbasis->currentIndex();
        destination.m_customBasis = m_custom->currentText();
    }
    return destination;
}

CBasisData& CBasisWidget::Data()
{
    // The reference is to m_data itself, so a later Data or SetData call changes what the caller
    // sees; copy it to keep a snapshot.
    return GetData(m_data);
}

void CBasisWidget::SetItemsVisible(bool visible)
{
    for (TComboBox* combo : Combos())
        combo->setAllItemsVisible(visible);
}

void CBasisWidget::setEnabled(bool enable)
{
    // Just the combos are switched, not the labels. QWidget::setEnabled is not virtual, so a call
    // through a QWidget pointer reaches that one instead and switches the whole chooser.
    for (TComboBox* combo : Combos())
        combo->setEnabled(enable);
}

void CBasisWidget::baseSlot()
{
    // Changing a combo below can lead back into this slot through its change signal. The depth
    // count makes such a nested call return at once, so the outer call finishes its work
    // undisturbed.
    if (!m_built || m_baseSlotDepth != 0)
        return;
    ++m_baseSlotDepth;
    const int base = m_base->currentIndex();
    // Hiding everything first means that bases 7 to 14 and an unset base (-1), which match no
    // branch below, end up with none of these parts.
    for (QWidget* part : std::initializer_list<QWidget*>{m_aug, m_star, m_diffuse, m_polarizationFrame, m_custom})
        part->hide();
    if (base == Sto3G) {
        m_star->show();
    } else if (base == Basis321G) {
        m_star->show();
        m_diffuse->show();
    } else if (base == Basis631G || base == Basis6311G) {
        m_diffuse->show();
        m_polarizationFrame->show();
    } else if (base >= CcPVDZ && base <= CcPVQZ) {
        m_aug->show();
    } else if (base == CBasisData::CustomBase) {
        m_custom->show();
    }

    // The selection moves off "**" before the item is made unselectable, and falls back to the
    // empty item, not to "*". Another base makes the item selectable again.
    if (base == Sto3G && m_star->currentIndex() == DoubleStar)
        m_star->setCurrentItem(0);
    m_star->setSelectable(DoubleStar, base != Sto3G);
    if (base == Basis321G && m_diffuse->currentIndex() == DoublePlus)
        m_diffuse->setCurrentItem(0);
    m_diffuse->setSelectable(DoublePlus, base != Basis321G);

    // Emitted while the depth is still 1, so a listener that changes a combo does not start
    // another round.
    emit basis_changed();
    --m_baseSlotDepth;
}

void CBasisWidget::CustomBasisActivatedSlot()
{
    const QStringList items = m_custom->stringList();
    // A difference means the combo's own list was edited; picking an existing entry leaves the two
    // equal, so nothing is written back.
    if (items != GlobalPersistentData()->GetCustomBasis(false))
        CustomBasisListChangedSlot(items);
    baseSlot();
}

void CBasisWidget::CustomBasisListChangedSlot(const QStringList& list)
{
    GlobalPersistentData()->SetCustomBasis(list, false);
}

void CBasisWidget::UpdateCustomBasisSlot()
{
    CPersistentData* lists = GlobalPersistentData();
    const QStringList list = lists->GetCustomBasis(false);
    const QStringList shownItems = m_custom->stringList();
    if (shownItems != list) {
        // Text and items are read before setStringList replaces them, since the checks below
        // compare the earlier state with the new list. With items A and B, B current and a new
        // list of just A, B counts as deleted.
        const QString current = m_custom->currentText();
        // A name the list never held (loaded with a description, or typed
        // without Return) was deleted by no one: it stays the custom text.
        if (!m_custom->setStringList(list) && !shownItems.contains(current))
            m_custom->setEditText(current);
        // Only a basis this chooser listed can have been deleted; the
        // placeholder never is.
        if (shownItems.contains(current) && !list.contains(current) && lists->CustomBasisNotice()) {
            // Cleared before the box opens: the notice is shared, so of several choosers that had
            // the deleted name only the first reports it.
            lists->ClearCustomBasisNotice();
            report_warning_mb(QStringLiteral("Custom Basis Deleted"),
                              QStringLiteral("Custom basis is no longer available"), 1);
        }
    }
    baseSlot();
}
