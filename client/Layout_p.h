#pragma once
// The layout of the combination screen as data: one row per control, in creation order (a
// parent before what it holds). frmProdCombinado_layout.cpp builds the screen from these rows;
// the handlers are bound through small callables whose target a test can read back.

#include <span>
#include <variant>

#include "client/TfrmProdCombinado.h"
#include "platform/ui/Controls.h"

class TBlendedBitBtn;
class TDBSortGrid;

namespace layout {

using Form = TfrmProdCombinado;
using ClickHandler = void (Form::*)(TObject*);
using KeyDownHandler = void (Form::*)(TObject*, WORD&, TShiftState);
using KeyPressHandler = void (Form::*)(TObject*, unsigned char&);

// Where a row's control is kept on the form; the alternative names the control's kind.
using Slot = std::variant<TShape* Form::*, TLabel* Form::*, TPanel* Form::*, TDBSortGrid* Form::*,
                          TBlendedBitBtn* Form::*>;

struct FontStyle {
    const char* name;
    int height;  // pixels
    TColor color;
    bool bold;
};

struct StateColors {
    TColor fill;
    TColor text;
};

enum class ButtonShape { RoundRect, Circle };

struct ControlRow {
    Slot slot;
    const char* name;
    const char* parent;  // "" for the form itself
    int left, top, width, height;
    const char* caption;  // UTF-8; translated through the module's language resource
    FontStyle font;
    StateColors normal;    // buttons; for a shape the brush and outline, for others the colour
    StateColors pressed;   // buttons only
    StateColors disabled;  // buttons only
    int tag;
    bool enabled;
    bool visible;
    const char* glyph;  // image name in the module's resources, "" for none; the disabled image
                        // is "<glyph>_disabled"
    ClickHandler onClick;     // null: none
    KeyDownHandler onKeyDown; // null: none
    ButtonShape shape = ButtonShape::RoundRect;
    int outlineWidth = 0;         // shapes: pen width in pixels
    const char* hint = "";        // stored, never shown
    bool autoSize = false;        // labels
    int maxWidth = 0;             // auto-sized labels: the widest they grow, 0 for no limit
    TAlignment alignment = TAlignment::taLeftJustify;  // labels
};

std::span<const ControlRow> Rows();

// The resource path of an image of the module ("magnifier" gives ":/tav52817/images/magnifier.png").
std::string GlyphPath(const char* glyph, bool disabled);

// A handler bound to the form. Stored in the controls' event slots as it is, so a test can ask
// an event which member function it runs (std::function::target).
struct BoundClick {
    Form* form;
    ClickHandler handler;
    void operator()(TObject* sender) const { (form->*handler)(sender); }
};

struct BoundKeyDown {
    Form* form;
    KeyDownHandler handler;
    void operator()(TObject* sender, WORD& key, TShiftState shift) const { (form->*handler)(sender, key, shift); }
};

struct BoundKeyPress {
    Form* form;
    KeyPressHandler handler;
    void operator()(TObject* sender, unsigned char& key) const { (form->*handler)(sender, key); }
};

}  // namespace layout
