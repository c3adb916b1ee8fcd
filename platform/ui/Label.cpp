#include "platform/ui/Label.h"
#include "platform/ui/Control.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "platform/ui/QtConvert.h"
#include "platform/ui/Widgets_p.h"

// The widget keeps the label's address before the label is built; it paints only later.
TLabel::TLabel(TComponent* owner) : TControl(owner, newControlWidget<TLabelWidget>(*this)) {}

void TLabel::SetAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    changed();
}

void TLabel::SetConstraints(const TSizeConstraints& constraints) {
    m_constraints = constraints;
    changed();
}

void TLabel::SetAlignment(TAlignment alignment) {
    m_alignment = alignment;
    changed();
}

void TLabel::SetTransparent(bool transparent) {
    m_transparent = transparent;
    changed();
}

void TLabel::SetCaption(const std::string& caption) { TControl::SetCaption(caption); }

void TLabel::SetFont(const TFont& font) { TControl::SetFont(font); }

void TLabel::changed() {
    if (m_autoSize) fitText();
    TControl::changed();
}

void TLabel::boundsChanged() {
    if (m_autoSize) fitText();
}

// Sizes the label to its text: it grows to the right, or to the left when right-justified.
void TLabel::fitText() {
    const QFontMetrics metrics(toQFont(Font()));
    int width = metrics.horizontalAdvance(toQString(Caption()));
    if (m_constraints.MaxWidth > 0) width = std::min(width, m_constraints.MaxWidth);
    const int height = metrics.height();
    if (width == Width() && height == Height()) return;
    const int left = m_alignment == TAlignment::taRightJustify ? Left() + Width() - width : Left();
    widget()->setGeometry(left, Top(), width, height);
}

void TLabelWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_label.Transparent()) painter.fillRect(rect(), toQColor(m_label.Color()));
    painter.setFont(toQFont(m_label.Font()));
    painter.setPen(m_label.Enabled() ? toQColor(m_label.Font().Color) : QColor(0x6D, 0x6D, 0x6D));
    int flags = Qt::AlignTop | Qt::TextSingleLine;
    switch (m_label.Alignment()) {
        case TAlignment::taLeftJustify:
            flags |= Qt::AlignLeft;
            break;
        case TAlignment::taRightJustify:
            flags |= Qt::AlignRight;
            break;
        case TAlignment::taCenter:
            flags |= Qt::AlignHCenter;
            break;
    }
    painter.drawText(rect(), flags, toQString(m_label.Caption()));
}
