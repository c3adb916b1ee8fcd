#pragma once
// The text a window shows, read from its real pixels on the X server: the window's image is
// taken with XGetImage, enlarged three times and read by the tesseract OCR program, so a test
// sees the captions an operator sees, not the widgets' properties.

#include <optional>
#include <string>
#include <vector>

#include "XDisplay.h"

// Why no text of the OCR's language ("eng", "por", "spa") can be read here (no tesseract, none of
// its data for the language, built without Xlib), or none when it can.
std::optional<std::string> WindowTextUnavailable(const std::string& language = "eng");

// A part of a window, relative to its origin; an empty one is the whole window.
struct WindowArea {
    int x = 0, y = 0, width = 0, height = 0;
    bool lightText = false;  // light text on a coloured ground (a button's caption, a grid's titles)
    // With lightText: the coloured grounds are shapes on a white page (a row of buttons), whose
    // white, reached from the area's edge, is no text. The area lies inside any frame around the
    // page. The words are read one by one (a line of text may come in pieces).
    bool onShapes = false;
};

// The words shown in an area of the window (xdotool's id), one line of text per line, read in the
// OCR's language ("eng", "por", "spa"). The area is read in grey, its contrast stretched (and
// inverted for light text), as the OCR reads best. Raises std::runtime_error when the window
// cannot be read or the OCR program fails.
std::string WindowText(const XDisplay& display, const std::string& windowId, const WindowArea& area = {},
                       const std::string& language = "eng");

// A word read, and where it lies in the window (relative to the window's origin).
struct WindowWord {
    std::string text;
    int x = 0, y = 0, width = 0, height = 0;
    int centreX() const { return x + width / 2; }
    int centreY() const { return y + height / 2; }
};
// The words of an area with their places, as WindowText reads them.
std::vector<WindowWord> WindowWords(const XDisplay& display, const std::string& windowId, const WindowArea& area = {},
                                    const std::string& language = "eng");
