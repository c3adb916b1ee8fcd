#pragma once
// TDataModule: a non-visual container of components (connections, lists) that owns what it
// holds and destroys it with itself.

#include "platform/rtl/Classes.h"

#pragma GCC visibility push(default)

class TDataModule : public TComponent {
public:
    explicit TDataModule(TComponent* owner);
    ~TDataModule() override;
};

#pragma GCC visibility pop
