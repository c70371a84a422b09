// Output of CDataPlot: text, pictures and printing. The least form: the menu
// entries exist and do nothing until the output routines are built.
#include "utils/dataplot.h"

void CDataPlot::WriteData(QIODevice* /*device*/)
{
}

void CDataPlot::Print()
{
}

void CDataPlot::SaveData()
{
}

void CDataPlot::ExportPicture()
{
}
