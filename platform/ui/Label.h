#pragma once
// TLabel: a text on the screen.

#include <string>

#include "platform/ui/Control.h"

#pragma GCC visibility push(default)

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// Size limits of a control; 0 is no limit.
struct TSizeConstraints {
    int MaxWidth = 0;
};

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);  // on: the label sizes itself to its text, growing right
    // An auto-sized label grows no wider than MaxWidth: its text is cut there, while the caption
    // keeps every character.
    const TSizeConstraints& Constraints() const { return m_constraints; }
    void SetConstraints(const TSizeConstraints& constraints);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent);
    void SetCaption(const std::string& caption) override;
    void SetFont(const TFont& font) override;

protected:
    void changed() override;
    void boundsChanged() override;

private:
    void fitText();
    bool m_autoSize = true;
    TSizeConstraints m_constraints;
    bool m_transparent = true;
    TAlignment m_alignment = TAlignment::taLeftJustify;
};

#pragma GCC visibility pop
