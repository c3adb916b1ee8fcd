#pragma once
// TDataModule: a non-visual container of components (connections, lists) that owns what it
// holds and destroys it with itself.

#include "platform/ui/Controls.h"

class TDataModule : public TComponent {
public:
    explicit TDataModule(TComponent* owner);
    ~TDataModule() override;
};
