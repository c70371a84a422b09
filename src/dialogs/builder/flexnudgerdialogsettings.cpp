// The slider's displacement choices in the settings: one digit per atom
// position, read once per run and written back at exit.

#include "dialogs/builder/flexnudgerdialog.h"
#include "main/app/appregistry.h"

namespace {

const QString FlexnudgeGroup = QStringLiteral("Brintova Flexnudge");
const QString BondKey = QStringLiteral("Bond Displacement");
const QString AngleKey = QStringLiteral("Angle Displacement");
const QString DihedralKey = QStringLiteral("Dihedral Displacement");

// The code of a digit from '0' up to highest; any other character gives
// otherwise.
int DigitCode(QChar character, int highest, int otherwise)
{
    const int code = character.unicode() - '0';
    return code >= 0 && code <= highest ? code : otherwise;
}

// The digit of a code from 1 up to highest; any other code is written '0'.
QChar CodeDigit(int code, int highest)
{
    return QLatin1Char(code >= 1 && code <= highest ? char('0' + code) : '0');
}

} // namespace

int CFlexnudgerDialog::s_DisplacementTable[ModeCount][PositionCount]
    = { { -1, -1, -1, -1 }, { -1, -1, -1, -1 }, { -1, -1, -1, -1 } };

void CFlexnudgerDialog::ResetDisplacementTable()
{
    for (auto& mode : s_DisplacementTable)
        for (int& code : mode)
            code = -1;
}

void CFlexnudgerDialog::ReadRegData()
{
    if (s_DisplacementTable[BondSlide][0] != -1)
        return;
    CAppRegistry* store = GlobalAppRegistry();
    QString text;

    int* bond = s_DisplacementTable[BondSlide];
    bond[0] = bond[1] = 0;
    if (store->ReadGroupString(FlexnudgeGroup, BondKey, text) && text.size() == 2) {
        bond[0] = DigitCode(text.at(0), 2, 0);
        bond[1] = DigitCode(text.at(1), 2, 0);
    }

    text.clear();
    int* angle = s_DisplacementTable[AngleSlide];
    angle[0] = 0;
    angle[1] = 2;
    angle[2] = 0;
    if (store->ReadGroupString(FlexnudgeGroup, AngleKey, text) && text.size() == 3) {
        angle[0] = DigitCode(text.at(0), 3, 0);
        angle[1] = DigitCode(text.at(1), 1, 2);
        angle[2] = DigitCode(text.at(2), 3, 0);
    }

    text.clear();
    int* dihedral = s_DisplacementTable[DihedralSlide];
    dihedral[0] = dihedral[3] = 0;
    if (store->ReadGroupString(FlexnudgeGroup, DihedralKey, text) && text.size() == 4) {
        dihedral[0] = DigitCode(text.at(0), 3, 0);
        dihedral[3] = DigitCode(text.at(3), 3, 0);
    }
}

void CFlexnudgerDialog::WriteRegData()
{
    // A table never read means no slider was made in this run: the stored
    // choices stay as they are.
    if (s_DisplacementTable[BondSlide][0] == -1)
        return;
    CAppRegistry* store = GlobalAppRegistry();
    const int* bond = s_DisplacementTable[BondSlide];
    store->WriteGroupString(FlexnudgeGroup, BondKey, QString(CodeDigit(bond[0], 2)) + CodeDigit(bond[1], 2));

    const int* angle = s_DisplacementTable[AngleSlide];
    const QChar vertex = QLatin1Char(angle[1] == 0 ? '0' : angle[1] == 1 ? '1' : '2');
    store->WriteGroupString(
        FlexnudgeGroup, AngleKey, QString(CodeDigit(angle[0], 3)) + vertex + CodeDigit(angle[2], 3));

    const int* dihedral = s_DisplacementTable[DihedralSlide];
    store->WriteGroupString(FlexnudgeGroup, DihedralKey,
        QString(CodeDigit(dihedral[0], 3)) + QStringLiteral("00") + CodeDigit(dihedral[3], 3));
}
