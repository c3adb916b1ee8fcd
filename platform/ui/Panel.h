#pragma once
// TPanel: a control that holds others.

#include "platform/ui/Control.h"

#pragma GCC visibility push(default)

// Clips what its children draw outside it.
class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* owner);

protected:
    void changed() override;
};

#pragma GCC visibility pop
