#pragma once
// The widgets behind the plain controls: each paints its control's properties.

#include "platform/ui/ControlWidget.h"

class TLabel;
class TShape;

class TLabelWidget : public TControlWidget {
public:
    explicit TLabelWidget(TLabel& label) : m_label(label) {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TLabel& m_label;
};

class TShapeWidget : public TControlWidget {
public:
    explicit TShapeWidget(TShape& shape) : m_shape(shape) {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TShape& m_shape;
};

// A panel fills its colour and clips its children, as every widget does.
class TPanelWidget : public TControlWidget {
public:
    TPanelWidget() { setAutoFillBackground(true); }
};
