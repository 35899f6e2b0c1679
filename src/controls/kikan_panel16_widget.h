// TxKikanPanel16: the period strip as a Qt widget. It paints the state of
// TKikanPanel16State and forwards the mouse and the keys to it.
#pragma once

#include <QColor>
#include <QWidget>

#include "controls/kikan_panel16_state.h"

namespace karuneo::controls {

class TxKikanPanel16 : public QWidget {
    Q_OBJECT
public:
    // `state` stays owned by the caller and outlives the widget.
    TxKikanPanel16(TKikanPanel16State& state, QWidget* parent = nullptr);

    QColor BackColor{0x00, 0x00, 0x80};  // navy
    QColor FontColor{Qt::white};
    QColor DisabelColor{0xC0, 0xC0, 0xC0};      // silver
    QColor KakuteiBackColor{0xFF, 0x80, 0x40};  // 4227327 as a Windows colour
    QColor KakuteiFontColor{Qt::white};

    // The cell under a point of the widget; -1 outside every cell.
    int CellAt(QPoint p) const;
    QSize sizeHint() const override { return {242, 22}; }

Q_SIGNALS:
    // The mouse was released over the strip, or the keys finished a choice.
    void MouseReleased();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void act(TKikanAction action);
    TKikanPanel16State& state_;
};

}  // namespace karuneo::controls
