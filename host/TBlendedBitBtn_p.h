#pragma once
// The button's widget: paints the button's state; pressing and clicking come from
// TControlWidget.

#include <QImage>

#include "host/TBlendedBitBtn.h"
#include "platform/ui/ControlWidget.h"

struct TBlendedBitBtn::Glyphs {
    QImage normal;
    QImage disabled;
};

class TBlendedBitBtnWidget : public TControlWidget {
public:
    explicit TBlendedBitBtnWidget(TBlendedBitBtn& button) : m_button(button) {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBlendedBitBtn& m_button;
};
