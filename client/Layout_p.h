#pragma once
// The layout of the combination screen as data: one row per control, in creation order (a
// parent before what it holds). frmProdCombinado_layout.cpp builds the screen from these rows;
// the handlers are bound through small callables whose target a test can read back.

#include <span>
#include <string>
#include <variant>
#include <vector>

#include "client/TfrmProdCombinado.h"
#include "platform/ui/Color.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Shape.h"

class TBlendedBitBtn;
class TDBSortGrid;

namespace layout {

using Form = TfrmProdCombinado;
using ClickHandler = void (Form::*)(TObject*);
using KeyDownHandler = void (Form::*)(TObject*, WORD&, TShiftState);
using KeyPressHandler = void (Form::*)(TObject*, unsigned char&);

// Where a row's control is kept on the form; the alternative names the control's kind.
using Slot =
    std::variant<TShape * Form::*, TLabel * Form::*, TPanel * Form::*, TDBSortGrid * Form::*, TBlendedBitBtn * Form::*>;

// The palette the screen shares with its default row.
inline constexpr TColor kOrange = 2907084;  // #CC5B2C
inline constexpr TColor kGreen = 6610210;   // #22DD64
inline constexpr TColor kLightGrey = 0xCCCCCC;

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

// One control. Rows are written with designated initializers; the defaults describe a keyboard
// key (grey, 57 × 46, white "Arial" caption), the most common control, so each row names only
// what sets it apart. The colours are read by buttons (all three states), shapes (brush and
// outline), panels and grids (the fill); labels take their colour from the font.
struct ControlRow {
    Slot slot;
    const char* name;
    const char* parent = "";  // "" for the form itself
    int left = 0;
    int top = 0;
    int width = 57;
    int height = 46;
    const char* caption = "";  // UTF-8; translated through the module's language resource
    const char* hint = "";     // stored, never shown
    FontStyle font = {"Arial", 24, clWhite, false};
    TAlignment alignment = TAlignment::taLeftJustify;  // labels
    bool autoSize = false;                             // labels
    int maxWidth = 0;                                  // auto-sized labels: the widest they grow, 0 for no limit
    ButtonShape shape = ButtonShape::RoundRect;
    StateColors normal = {clGray, clWhite};
    StateColors pressed = {clWindowText, clWindow};  // buttons only
    StateColors disabled = {kLightGrey, clWhite};    // buttons only
    int outlineWidth = 0;                            // shapes: pen width in pixels
    const char* glyph = "";                          // image name in the module's resources, "" for none; the disabled
                                                     // image is "<glyph>_disabled"
    int tag = 0;
    bool enabled = true;
    bool visible = true;
    ClickHandler onClick = nullptr;      // null: none
    KeyDownHandler onKeyDown = nullptr;  // null: none
};

std::span<const ControlRow> Rows();

// The resource path of an image of the module ("magnifier" gives ":/tav52817/images/magnifier.png").
std::string GlyphPath(const char* glyph, bool disabled);
// The resource paths of every image the layout's buttons show, normal and disabled.
std::vector<std::string> GlyphPaths();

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
