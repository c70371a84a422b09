#ifndef VELORIX_GRAPHICS_WIDGETS_FRAGMENTVIEWBOX_H
#define VELORIX_GRAPHICS_WIDGETS_FRAGMENTVIEWBOX_H

#include <QFrame>

class CBuilderData;

// The frame in the main window that holds the builder's fragment preview.
// For now it holds only its own builder settings, which the fragment
// placement reads: they start from the stored settings and follow the
// preferences' saves until changed here. The preview comes later.
class CFragmentViewBox : public QFrame
{
    Q_OBJECT

public:
    explicit CFragmentViewBox(QWidget* parent = nullptr, const char* name = nullptr);

    CBuilderData* BuilderData() const { return m_BuilderData; }

private:
    CBuilderData* m_BuilderData = nullptr; // child
};

#endif
