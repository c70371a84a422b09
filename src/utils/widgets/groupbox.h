#ifndef VELORIX_UTILS_WIDGETS_GROUPBOX_H
#define VELORIX_UTILS_WIDGETS_GROUPBOX_H

#include <QGroupBox>

#include <memory>

class QGridLayout;
class QTextDocument;

// The titled frame that groups a dialog's controls, whose title may carry
// rich-text markup. The title is laid out once when it is set (with the box's
// font of that moment) and painted over the frame's top edge.
class RGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    RGroupBox(const QString& title, QWidget* parent = nullptr, const char* name = nullptr);
    explicit RGroupBox(QWidget* parent = nullptr, const char* name = nullptr);
    // A box that places the widgets made inside it in a grid of strips
    // columns (horizontal: filled row by row) or strips rows (vertical:
    // filled column by column); strips <= 0 places nothing.
    RGroupBox(int strips, Qt::Orientation orientation, QWidget* parent = nullptr, const char* name = nullptr);
    RGroupBox(int strips, Qt::Orientation orientation, const QString& title, QWidget* parent = nullptr,
              const char* name = nullptr);
    ~RGroupBox() override;

    // Keeps the plain title (and its accelerator) and lays out the rich one;
    // an empty title leaves no rich title.
    void setTitle(const QString& title);

    const QTextDocument* richTitle() const { return m_richTitle.get(); }
    // Where the rich title is painted; empty when there is none.
    QRect richTitleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    // The grid of the strips constructors, null for the other boxes.
    QGridLayout* m_strips = nullptr;
    int m_stripCount = 0;
    Qt::Orientation m_orientation = Qt::Horizontal;
    // The cell that the next widget takes.
    int m_nextRow = 0;
    int m_nextColumn = 0;
    std::unique_ptr<QTextDocument> m_richTitle;
};

#endif
