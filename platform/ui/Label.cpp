#include "platform/ui/Label.h"
#include "platform/ui/Control.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "platform/ui/QtConvert.h"
#include "platform/ui/Widgets_p.h"

namespace {

// The dark pixels a font draws for a sample of letters and digits, black on white.
int inkOf(const QFont& font) {
    const QString sample = QStringLiteral("Código 0123456789 ABCWXYZ");
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(sample) + 4, metrics.height() + 4, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, sample);
    painter.end();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) ink += line[x] < 128 ? 1 : 0;
    }
    return ink;
}

// Whether a bold font draws hardly heavier than its regular face at its size. The Tahoma Debian
// ships does at the screen's sizes (1-pixel stems in both at 16 and 19 pixels), so a caption laid
// out bold would read as regular. Measured once per family and size.
bool boldDrawsThin(const QFont& bold) {
    static QHash<QString, bool> known;
    const QString key = bold.family() + QLatin1Char('/') + QString::number(bold.pixelSize());
    if (const auto found = known.constFind(key); found != known.constEnd()) return *found;
    QFont regular = bold;
    regular.setBold(false);
    const bool thin = inkOf(bold) * 100 < inkOf(regular) * 115;
    known.insert(key, thin);
    return thin;
}

}  // namespace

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
    const QString caption = toQString(m_label.Caption());
    painter.drawText(rect(), flags, caption);
    // A bold face that draws as thin as the regular one is drawn again a pixel to the right: the
    // stems read bold, and the text keeps its metrics, so the layout is the same.
    if (m_label.Font().Bold && boldDrawsThin(painter.font())) painter.drawText(rect().translated(1, 0), flags, caption);
}
