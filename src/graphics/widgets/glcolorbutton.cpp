/*
 * Wraps a colour swatch in a tool button and makes the two act as one control. Events that land on
 * the swatch or its frame are caught by eventFilter and sent to the button, whose handlers then
 * deal with clicks, drags, copy and paste. The colour itself lives in the swatch; the button sets
 * it there silently and emits its own colorChanged, so listeners hear one signal per change.
 * mousePressEvent stores the press position that mouseMoveEvent needs to tell a click from a drag.
 */
#include "graphics/widgets/glcolorbutton.h"

#include "dialogs/preferences/colordrag.h"
#include "graphics/widgets/glcolorrect.h"
#include "utils/core/beep.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QVBoxLayout>

CGLColorButton::CGLColorButton(QWidget* parent, const char* name)
    : QToolButton(parent)
{
    setObjectName(QLatin1String(name));
    setAutoRepeat(false);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(m_margin, m_margin, m_margin, m_margin);
    layout->setSpacing(m_margin);
    m_box = new QFrame(this);
    m_box->setObjectName(QStringLiteral("vbox"));
    m_box->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_box->setLineWidth(1);
    auto* boxLayout = new QVBoxLayout(m_box);
    boxLayout->setContentsMargins(m_box->frameWidth(), m_box->frameWidth(), m_box->frameWidth(),
                                  m_box->frameWidth());
    m_swatch = new CGLColorRect(m_box, "ColorRect");
    boxLayout->addWidget(m_swatch);
    layout->addWidget(m_box);

    m_box->installEventFilter(this);
    // The swatch has mouse and drop handlers of its own; without the filter they would act in
    // place of the button's.
    m_swatch->installEventFilter(this);
}

void CGLColorButton::SetColor(float red, float green, float blue, float alpha, bool emitSignal)
{
    m_swatch->SetColor(red, green, blue, alpha, false);
    if (emitSignal)
        emit colorChanged();
}

void CGLColorButton::SetQColor(const QColor& colour, bool emitSignal)
{
    m_swatch->SetQColor(colour, false);
    if (emitSignal)
        emit colorChanged();
}

void CGLColorButton::ForwardMouseEvent(QWidget* child, QMouseEvent* event)
{
    // The button compares positions in its own coordinates. With the child at (6, 6), a press at
    // (2, 3) in it arrives as (8, 9).
    QMouseEvent mapped(event->type(), child->mapTo(this, event->pos()), event->windowPos(), event->screenPos(),
                       event->button(), event->buttons(), event->modifiers());
    QCoreApplication::sendEvent(this, &mapped);
}

bool CGLColorButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_box && watched != m_swatch)
        return QToolButton::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        ForwardMouseEvent(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
        // Returning true stops the event here, so the child does not handle it a second time.
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::DragResponse:
        // The event's own coordinates matter to none of these handlers.
        QCoreApplication::sendEvent(this, event);
        return true;
    default:
        return QToolButton::eventFilter(watched, event);
    }
}

QSize CGLColorButton::ButtonSizeFor(QSize swatchSize) const
{
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The margin counts on both sides: a 24 by 24 swatch with margin 6 gives 36 by 36, to which
    // the style adds its own button edges.
    const QSize content = swatchSize + QSize(2 * m_margin, 2 * m_margin);
    return style()->sizeFromContents(QStyle::CT_ToolButton, &option, content, this)
        .expandedTo(QApplication::globalStrut());
}

QSize CGLColorButton::sizeHint() const
{
    return ButtonSizeFor(m_swatch->sizeHint());
}

QSize CGLColorButton::minimumSizeHint() const
{
    return ButtonSizeFor(m_swatch->minimumSizeHint());
}

void CGLColorButton::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->pos();
    QToolButton::mousePressEvent(event);
}

void CGLColorButton::mouseMoveEvent(QMouseEvent* event)
{
    // Manhattan distance adds both axes: from (5, 5) to (7, 6) is 2 + 1 = 3, which is enough to
    // start a drag.
    if ((event->buttons() & Qt::LeftButton)
        && (event->pos() - m_pressed).manhattanLength() >= CGLColorRect::DragDistance) {
        CGLColorRect::RunColorDrag(m_swatch->Color(), this);
        // The drag loop takes the mouse release, so the button would stay pressed in if it were
        // not raised here.
        setDown(false);
        return;
    }
    QToolButton::mouseMoveEvent(event);
}

void CGLColorButton::keyPressEvent(QKeyEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_C) {
        // The clipboard takes ownership of the mime data, so it must not be deleted here.
        QApplication::clipboard()->setMimeData(new KColorDrag(m_swatch->Color()));
    } else if (event->key() == Qt::Key_V) {
        QColor colour;
        if (KColorDrag::decode(QApplication::clipboard()->mimeData(), colour)) {
            m_swatch->SetQColor(colour, false);
            emit colorChanged();
        } else {
            Beep();
        }
    } else {
        event->ignore();
    }
}

void CGLColorButton::dragEnterEvent(QDragEnterEvent* event)
{
    // Refusing the drag here also keeps the drop from arriving, so dropEvent does not test
    // isEnabled() itself.
    event->setAccepted(isEnabled() && KColorDrag::canDecode(event->mimeData()));
}

void CGLColorButton::dropEvent(QDropEvent* event)
{
    QColor colour;
    if (KColorDrag::decode(event->mimeData(), colour)) {
        m_swatch->SetQColor(colour, false);
        event->acceptProposedAction();
        emit colorChanged();
    }
}
