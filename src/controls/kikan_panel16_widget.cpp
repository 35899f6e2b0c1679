/*
 * Paints the shared TKikanPanel16State and feeds it input: pixel positions become cells through
 * the state's CellLayout, and mouse, key and focus events become calls on the state. The
 * TKikanAction the state returns is carried out by act as a MouseReleased signal and focus moves.
 * The widget stores only a reference, so every change goes through the state and shows at the next
 * repaint.
 */
#include "controls/kikan_panel16_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace karuneo::controls {

TxKikanPanel16::TxKikanPanel16(TKikanPanel16State& state, QWidget* parent) : QWidget(parent), state_(state) {
    // Strong focus lets both a click and Tab give the strip the keyboard its arrow keys need.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(242, 22);
}

int TxKikanPanel16::CellAt(QPoint p) const {
    // Points above or below the strip, or in the 4-pixel side frames, give -1, which the state
    // ignores.
    if (p.y() < 0 || p.y() >= height()) return -1;
    const auto cells = TKikanPanel16State::CellLayout(width());
    for (int i = 0; i < kKikanCells; ++i) {
        if (p.x() >= cells[i].first && p.x() < cells[i].first + cells[i].second) return i;
    }
    return -1;
}

void TxKikanPanel16::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const auto cells = TKikanPanel16State::CellLayout(width());
    const QColor face = palette().color(QPalette::Button);
    const QColor text = palette().color(QPalette::WindowText);
    const QColor grey = palette().color(QPalette::Disabled, QPalette::WindowText);
    for (int i = 0; i < kKikanCells; ++i) {
        // One pixel narrower than the layout cell, so neighbouring cells keep a gap; 2 pixels are
        // left above and below.
        const QRect r(cells[i].first, 2, cells[i].second - 1, height() - 4);
        QColor back = face, fore = text;
        switch (state_.Paint(i, isEnabled())) {
            case TKikanPaint::Selected:
                back = BackColor, fore = FontColor;
                break;
            case TKikanPaint::Normal:
                break;
            case TKikanPaint::Kakutei:
                back = KakuteiBackColor, fore = KakuteiFontColor;
                break;
            case TKikanPaint::Disabled:
                fore = grey;
                break;
            case TKikanPaint::DisabledSelected:
                back = DisabelColor, fore = grey;
                break;
        }
        painter.fillRect(r, back);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.setPen(fore);
        painter.drawText(r, Qt::AlignCenter, QString::fromStdString(state_.Cells()[i].caption));
    }
    // A dotted frame around the whole strip marks keyboard focus.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TxKikanPanel16::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // Focus is taken before the state sees the press, so the keys act on the same strip
    // afterwards.
    setFocus(Qt::MouseFocusReason);
    state_.MouseDown(CellAt(e->position().toPoint()));
    update();
}

void TxKikanPanel16::mouseMoveEvent(QMouseEvent* e) {
    // During a move button() is NoButton, so the held buttons are tested instead.
    if (!(e->buttons() & Qt::LeftButton)) return;
    state_.MouseMove(CellAt(e->position().toPoint()));
    update();
}

void TxKikanPanel16::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // MouseReleased follows every left-button release, even one outside any cell.
    if (state_.MouseUp()) Q_EMIT MouseReleased();
    update();
}

void TxKikanPanel16::act(TKikanAction action) {
    // Repainted first, since every key outcome may have changed the range.
    update();
    switch (action) {
        case TKikanAction::None:
            break;
        case TKikanAction::Release:
            Q_EMIT MouseReleased();
            break;
        case TKikanAction::ReleaseAndFocusNext:
            Q_EMIT MouseReleased();
            focusNextChild();
            break;
        case TKikanAction::FocusPrevious:
            focusPreviousChild();
            break;
    }
}

void TxKikanPanel16::keyPressEvent(QKeyEvent* e) {
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    switch (e->key()) {
        case Qt::Key_Left:
            act(state_.KeyDown(TKikanPanel16State::Key::Left, shift));
            break;
        case Qt::Key_Right:
            act(state_.KeyDown(TKikanPanel16State::Key::Right, shift));
            break;
        case Qt::Key_Up:
            act(state_.KeyDown(TKikanPanel16State::Key::Up, shift));
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            act(state_.KeyDown(TKikanPanel16State::Key::Enter, shift));
            break;
        // Other keys go to the base class.
        default:
            QWidget::keyPressEvent(e);
    }
}

void TxKikanPanel16::keyReleaseEvent(QKeyEvent* e) {
    // Releasing Shift puts a range that Shift+arrows reversed back in order.
    if (e->key() == Qt::Key_Shift)
        act(state_.ShiftReleased());
    else
        QWidget::keyReleaseEvent(e);
}

void TxKikanPanel16::focusOutEvent(QFocusEvent* e) {
    // The state may release the range before focus moves on.
    act(state_.FocusLeft());
    QWidget::focusOutEvent(e);
}

}  // namespace karuneo::controls
