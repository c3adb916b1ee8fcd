#include "host/TBlendedBitBtn.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "host/HostStrings.h"
#include "host/TBlendedBitBtn_p.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/QtConvert.h"

namespace {

// The resource images read so far, by path: every screen of a process shows the same few, and a
// QImage is shared, not copied, until one is painted on (which no button does).
struct ReadImages {
    std::mutex mutex;
    std::map<std::string, QImage> byPath;
};

ReadImages& readImages() {
    static ReadImages images;
    return images;
}

bool isResource(const std::string& path) { return path.rfind(":/", 0) == 0; }

// A resource image, a PNG read by Qt's own PNG reader when its name says it is one: asked for by
// format, the reader does not load every image plugin of the system to ask whether it knows the
// file better, which a process's first read would otherwise wait for (a first screen's 1-2 ms).
QImage readResource(const std::string& path) {
    if (!path.ends_with(".png")) return QImage(toQString(path));
    QImageReader reader(toQString(path), "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// A resource image in the form the buttons paint, read once per process; null when it cannot be read.
QImage readSharedResource(const std::string& path) {
    ReadImages& images = readImages();
    {
        std::lock_guard lock(images.mutex);
        if (const auto found = images.byPath.find(path); found != images.byPath.end()) return found->second;
    }
    QImage image = readResource(path);
    if (image.isNull()) return image;
    image = image.convertToFormat(QImage::Format_RGB32);
    std::lock_guard lock(images.mutex);
    return images.byPath.emplace(path, std::move(image)).first->second;
}

bool alreadyRead(const std::string& path) {
    ReadImages& images = readImages();
    std::lock_guard lock(images.mutex);
    return images.byPath.count(path) != 0;
}

// The thread of a TGlyphsReadAhead; one at a time.
struct ReadingAhead {
    std::mutex mutex;
    std::thread thread;
};

ReadingAhead& readingAhead() {
    static ReadingAhead ahead;
    return ahead;
}

void waitForReadingAhead() {
    ReadingAhead& ahead = readingAhead();
    std::lock_guard lock(ahead.mutex);
    if (ahead.thread.joinable()) ahead.thread.join();
}

// The image in the form the buttons paint, null when it cannot be read.
QImage readImage(const std::string& path) {
    if (!isResource(path)) {
        const QImage image(toQString(path));
        return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
    }
    waitForReadingAhead();
    return readSharedResource(path);
}

QImage loadImage(const std::string& path) {
    if (path.empty()) return {};
    QImage image = readImage(path);
    if (image.isNull()) throw Exception(FormatResourceString(SImageUnreadable, {path}));
    return image;
}

// Four bytes a pixel, blue, green, red and one unused: the 32-bit bitmap layout, which is
// Qt's RGB32 on a little-endian machine once the fourth byte is forced opaque.
QImage imageFromPixels(int width, int height, const std::vector<std::uint8_t>& bgra) {
    if (width <= 0 || height <= 0) return {};
    if (bgra.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw Exception(FormatResourceString(SGlyphSizeMismatch, {std::to_string(width), std::to_string(height)}));
    }
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::uint8_t* pixel = bgra.data() + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, pixel += 4) line[x] = qRgb(pixel[2], pixel[1], pixel[0]);
    }
    return image;
}

}  // namespace

TBlendedBitBtn::TBlendedBitBtn(TComponent* owner)
    : TControl(owner, newControlWidget<TBlendedBitBtnWidget>(*this)), m_glyphs(new Glyphs) {
    widget()->setFocusPolicy(Qt::NoFocus);  // a graphic control: never by click, touch or tab
    SetColor(clGray);
}

TBlendedBitBtn::~TBlendedBitBtn() = default;

void TBlendedBitBtn::SetShape(TButtonShape shape) {
    m_shape = shape;
    changed();
}

void TBlendedBitBtn::SetCornerRadius(int radius) {
    m_cornerRadius = radius < 0 ? 0 : radius;
    changed();
}

void TBlendedBitBtn::SetColors(TButtonState state, TColor fill, TColor text) {
    switch (state) {
        case TButtonState::Normal: {
            TFont font = Font();
            font.Color = text;
            SetFont(font);
            SetColor(fill);
            return;
        }
        case TButtonState::Pressed:
            m_pressedFill = fill;
            m_pressedText = text;
            break;
        case TButtonState::Disabled:
            m_disabledFill = fill;
            m_disabledText = text;
            break;
    }
    changed();
}

TColor TBlendedBitBtn::FillColor(TButtonState state) const {
    switch (state) {
        case TButtonState::Pressed:
            return m_pressedFill;
        case TButtonState::Disabled:
            return m_disabledFill;
        case TButtonState::Normal:
            break;
    }
    return Color();
}

TColor TBlendedBitBtn::TextColor(TButtonState state) const {
    switch (state) {
        case TButtonState::Pressed:
            return m_pressedText;
        case TButtonState::Disabled:
            return m_disabledText;
        case TButtonState::Normal:
            break;
    }
    return Font().Color;
}

void TBlendedBitBtn::LoadGlyph(const std::string& path) {
    m_glyphs->normal = loadImage(path);
    changed();
}

void TBlendedBitBtn::SetGlyphPixels(int width, int height, const std::vector<std::uint8_t>& bgra) {
    m_glyphs->normal = imageFromPixels(width, height, bgra);
    changed();
}

void TBlendedBitBtn::LoadDisabledGlyph(const std::string& path) {
    m_glyphs->disabled = loadImage(path);
    changed();
}

void TBlendedBitBtn::SetDisabledGlyphPixels(int width, int height, const std::vector<std::uint8_t>& bgra) {
    m_glyphs->disabled = imageFromPixels(width, height, bgra);
    changed();
}

bool TBlendedBitBtn::HasGlyph() const { return !m_glyphs->normal.isNull(); }
bool TBlendedBitBtn::HasDisabledGlyph() const { return !m_glyphs->disabled.isNull(); }

TButtonState TBlendedBitBtn::State() const {
    if (!Enabled()) return TButtonState::Disabled;
    if (static_cast<const TBlendedBitBtnWidget*>(widget())->isPressed()) return TButtonState::Pressed;
    return TButtonState::Normal;
}

void TBlendedBitBtn::SetEnabled(bool enabled) { TControl::SetEnabled(enabled); }

void TBlendedBitBtn::changed() { TControl::changed(); }

void TBlendedBitBtnWidget::paintEvent(QPaintEvent*) {
    const TButtonState state = m_button.State();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(m_button.FillColor(state)));
    const QRectF area = rect();
    if (m_button.Shape() == TButtonShape::Circle) {
        painter.drawEllipse(area);
    } else {
        const qreal radius = std::min<qreal>(m_button.CornerRadius(), std::min(area.width(), area.height()) / 2);
        painter.drawRoundedRect(area, radius, radius);
    }

    const TBlendedBitBtn::Glyphs& glyphs = *m_button.glyphs();
    const QImage& glyph =
        state == TButtonState::Disabled && !glyphs.disabled.isNull() ? glyphs.disabled : glyphs.normal;
    const QString caption = toQString(m_button.Caption());
    const QFont font = toQFont(m_button.Font());
    const QFontMetrics metrics(font);
    const int glyphHeight = glyph.isNull() ? 0 : glyph.height();
    const int captionHeight = caption.isEmpty() ? 0 : metrics.height();
    const int gap = glyphHeight > 0 && captionHeight > 0 ? 2 : 0;
    int top = (height() - glyphHeight - gap - captionHeight) / 2;
    if (!glyph.isNull()) {
        painter.drawImage(QPoint((width() - glyph.width()) / 2, top), glyph);
        top += glyphHeight + gap;
    }
    if (caption.isEmpty()) return;
    painter.setFont(font);
    painter.setPen(toQColor(m_button.TextColor(state)));
    painter.drawText(QRect(0, top, width(), captionHeight), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     caption);
}

TGlyphsReadAhead::TGlyphsReadAhead(std::vector<std::string> paths) {
    std::erase_if(paths, [](const std::string& path) { return !isResource(path) || alreadyRead(path); });
    if (paths.empty()) return;
    waitForReadingAhead();
    ReadingAhead& ahead = readingAhead();
    std::lock_guard lock(ahead.mutex);
    try {
        ahead.thread = std::thread([paths = std::move(paths)] {
            for (const std::string& path : paths) {
                try {
                    readSharedResource(path);
                } catch (...) {
                    // Left unread: its LoadGlyph reads it and says what failed.
                }
            }
        });
    } catch (const std::system_error&) {
        // No thread to be had: each LoadGlyph reads its image itself.
    }
}

TGlyphsReadAhead::~TGlyphsReadAhead() { waitForReadingAhead(); }
