/*
 * Shows a white, frameless-margin window with a picture, a version label over it and credits
 * below, and hides it after a fixed time or on a click. The constructor builds the contents, show
 * resets the count and calls Done, and Done calls itself again through single-shot timers until
 * m_Elapsed reaches m_Total. The event filter on the frame ends the same count early.
 */
#include "dialogs/common/splash.h"

#include "icons/artfactory.h"
#include "main/app/product.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The label's font, lowered to 8 points when larger, on a white ground.
void MakeSmallOnWhite(QLabel* label)
{
    QFont font = label->font();
    // A 12 point font becomes 8 and a 7 point font stays. A font sized in pixels reports -1 and is
    // left alone too.
    if (font.pointSize() > 8)
        font.setPointSize(8);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Active, QPalette::Window, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::Window, Qt::white);
    label->setPalette(palette);
    // The palette colour is only painted behind the text when the label fills its own background.
    label->setAutoFillBackground(true);
}

} // namespace

CSplash::CSplash(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    if (name)
        setObjectName(QLatin1String(name));
    setModal(modal);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    Build();
}

void CSplash::Build()
{
    // Both the constructor and show call this; only the first call builds.
    if (m_Built)
        return;
    m_Built = true;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(m_Margin, m_Margin, m_Margin, m_Margin);
    outer->setSpacing(0);

    m_Frame = new QFrame(this);
    m_Frame->setObjectName(QStringLiteral("splash_frame"));
    m_Frame->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    m_Frame->setLineWidth(2);
    // Presses that the labels leave unhandled travel up to the frame, so the filter sees clicks on
    // the picture as well.
    m_Frame->installEventFilter(this);
    outer->addWidget(m_Frame);

    auto* inner = new QVBoxLayout(m_Frame);
    inner->setContentsMargins(3, 3, 3, 3);
    auto* picture = new QLabel(m_Frame);
    picture->setObjectName(QStringLiteral("splash_picture"));
    picture->setPixmap(GlobalArtFactory()->findPixmap(QStringLiteral("vxsplash5")));
    inner->addWidget(picture);

    auto* row = new QHBoxLayout();
    inner->addLayout(row);
    row->addStretch();
    auto* credits = new QLabel(QStringLiteral("Authors:  The Velorix developers "), m_Frame);
    credits->setObjectName(QStringLiteral("splash_credits"));
    MakeSmallOnWhite(credits);
    row->addWidget(credits);
    row->addStretch();

    // Lies over the picture, outside every layout.
    auto* version = new QLabel(ProductFullVersionString(), m_Frame);
    version->setObjectName(QStringLiteral("splash_version"));
    MakeSmallOnWhite(version);
    const QFontMetrics metrics(version->font());
    // No layout sizes this label, so its size is set by hand. The metrics are taken after the font
    // was made smaller, or the box would not fit the text.
    version->setFixedHeight(metrics.height());
    version->setFixedWidth(metrics.horizontalAdvance(version->text()));
    // Uses the picture's size hint because the layout has not run yet. A picture 440 wide puts the
    // label at x = 40 + 0 + 5 = 45 and y = 4.
    version->move(picture->sizeHint().width() / 11 + m_Margin + 5, m_Margin + 4);
}

void CSplash::show()
{
    Build();
    m_Elapsed = 0;
    QDialog::show();
    Done();
}

void CSplash::Done()
{
    // The first call comes straight from show and already counts 200. The 25th call reaches 5000,
    // after 24 waits of 200 ms, which makes 4.8 seconds.
    m_Elapsed += m_Tick;
    if (m_Elapsed >= m_Total) {
        accept();
        return;
    }
    QTimer::singleShot(m_Tick, this, &CSplash::Done);
    raise();
}

bool CSplash::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_Frame && event->type() == QEvent::MouseButtonPress) {
        // A timer is usually still pending. With the count at 5200, its Done goes to the end
        // branch instead of raising the window and starting another wait.
        m_Elapsed = m_Total + m_Tick;
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
