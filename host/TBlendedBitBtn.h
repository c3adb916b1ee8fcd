#pragma once
// The host's touch button: a filled rounded rectangle (or a circle) without outline, with a
// caption and an optional glyph above it. It is not focusable: it reacts to the mouse and to the
// finger, never to the keyboard.
//
// Colours per state:
// - Normal: the fill is the control's Color() and the caption colour is Font().Color, so
//   SetColor and SetFont keep working as for any control. SetColors(Normal, ...) sets both.
// - Pressed: shown while the mouse button or the finger is down on the button and still inside.
// - Disabled: shown while the button is disabled; a disabled button ignores mouse and touch.
// A click (OnClick, through the application's dispatcher) happens when the button or finger is
// released inside the button.
//
// Glyphs are drawn at their own size, centred horizontally; with a caption, the glyph sits above
// it and the pair is centred vertically. The disabled glyph is used while the button is disabled
// (the normal one when none is set).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Control.h"

#pragma GCC visibility push(default)

enum class TButtonShape { RoundRect, Circle };
enum class TButtonState { Normal, Pressed, Disabled };

class TBlendedBitBtn : public TControl {
public:
    explicit TBlendedBitBtn(TComponent* owner);
    ~TBlendedBitBtn() override;

    TButtonShape Shape() const { return m_shape; }
    void SetShape(TButtonShape shape);
    int CornerRadius() const { return m_cornerRadius; }
    void SetCornerRadius(int radius);  // pixels; rounded rectangles only

    void SetColors(TButtonState state, TColor fill, TColor text);
    TColor FillColor(TButtonState state) const;
    TColor TextColor(TButtonState state) const;

    // Glyphs. From a file or a Qt resource path (":/images/x.bmp"): raises Exception naming the
    // path when it cannot be read. From raw pixels: width × height pixels of four bytes each,
    // blue, green, red and an unused fourth byte (no transparency), rows top to bottom; raises
    // Exception when the buffer does not hold exactly that many bytes. An empty path or zero
    // size removes the glyph.
    // An image of a resource, which never changes, is read once per process and shared by every
    // button that loads it afterwards; a file is read each time.
    void LoadGlyph(const std::string& path);
    void SetGlyphPixels(int width, int height, const std::vector<std::uint8_t>& bgra);
    void LoadDisabledGlyph(const std::string& path);
    void SetDisabledGlyphPixels(int width, int height, const std::vector<std::uint8_t>& bgra);
    bool HasGlyph() const;
    bool HasDisabledGlyph() const;

    // The state drawn now: disabled, pressed (button or finger down inside) or normal.
    TButtonState State() const;

    void SetEnabled(bool enabled) override;

    struct Glyphs;
    const Glyphs* glyphs() const { return m_glyphs.get(); }

protected:
    void changed() override;

private:
    TButtonShape m_shape = TButtonShape::RoundRect;
    int m_cornerRadius = 8;
    TColor m_pressedFill = clWindowText;
    TColor m_pressedText = clWindow;
    TColor m_disabledFill = static_cast<TColor>(0xCCCCCC);
    TColor m_disabledText = clWhite;
    std::unique_ptr<Glyphs> m_glyphs;
};

// Reads resource images (as LoadGlyph reads them) on a thread of its own while the caller builds
// the rest of its screen, so that a process's first screen does not decode its glyphs one button
// after another. A glyph loaded meanwhile waits for that thread first, and so does the end of this
// object; a path already read starts nothing, and one that cannot be read is left to its LoadGlyph,
// which reports it.
class TGlyphsReadAhead {
public:
    explicit TGlyphsReadAhead(std::vector<std::string> paths);
    ~TGlyphsReadAhead();
    TGlyphsReadAhead(const TGlyphsReadAhead&) = delete;
    TGlyphsReadAhead& operator=(const TGlyphsReadAhead&) = delete;
};

#pragma GCC visibility pop
