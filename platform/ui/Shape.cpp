/*
 * Stores a rectangle's pen and brush and paints them: a setter reports the change through
 * changed(), and the widget reads the current values back from its shape when it paints.
 */
#include "platform/ui/Shape.h"
#include "platform/ui/Color.h"
#include "platform/ui/Control.h"

#include <QPainter>

#include "platform/ui/QtConvert.h"
#include "platform/ui/Widgets_p.h"

TShape::TShape(TComponent* owner) : TControl(owner, newControlWidget<TShapeWidget>(*this)) {}

void TShape::SetPen(const TPen& pen) {
    m_pen = pen;
    changed();
}

void TShape::SetBrushColor(TColor color) {
    m_brush = color;
    changed();
}

// The rectangle's outline lies inside the shape's bounds, as wide as the pen.
void TShapeWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int penWidth = m_shape.Pen().Width;
    painter.fillRect(rect(), toQColor(m_shape.BrushColor()));
    // Qt draws a pen of width 0 as a one-pixel line, so a shape without a border has to stop here.
    if (penWidth <= 0) return;
    QPen pen(toQColor(m_shape.Pen().Color));
    pen.setWidth(penWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Qt centres a stroke on its path, hence the inset: a pen of 3 in a width of 100 runs from 1.5
    // to 98.5 and covers 0 to 100.
    const qreal half = penWidth / 2.0;
    painter.drawRect(QRectF(half, half, width() - penWidth, height() - penWidth));
}
