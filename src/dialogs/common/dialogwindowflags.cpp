/*
 * Combines the window flags of tool windows, reading the preference at each call, so a change
 * affects only flags fetched afterwards.
 */
#include "dialogs/common/dialogwindowflags.h"

#include "dialogs/preferences/prefdata.h"

Qt::WindowFlags DialogWindowFlags()
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowCloseButtonHint;
    if (GlobalPrefData()->record.m_MoleculeDialogsOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}
