/*
 * Declares a rectangle control that owns its pen and brush colour, by default a black border one
 * pixel wide around white; the painting is left to its widget, which reads them through the
 * getters.
 */
#pragma once
// TShape: a rectangle with a border.

#include "platform/ui/Color.h"
#include "platform/ui/Control.h"

#pragma GCC visibility push(default)

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
};

class TShape : public TControl {
public:
    explicit TShape(TComponent* owner);  // a rectangle
    const TPen& Pen() const { return m_pen; }
    void SetPen(const TPen& pen);
    TColor BrushColor() const { return m_brush; }
    void SetBrushColor(TColor color);

private:
    TPen m_pen;
    TColor m_brush = clWhite;
};

#pragma GCC visibility pop
