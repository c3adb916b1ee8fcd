#pragma once
// TDataSource: joins a list to the controls that show it.

#include <functional>
#include <utility>
#include <vector>

#include "platform/data/TClientDataSet.h"
#include "platform/rtl/Classes.h"

#pragma GCC visibility push(default)

class TDataSource : public TComponent {
public:
    explicit TDataSource(TComponent* owner) : TComponent(owner) {}
    ~TDataSource() override;
    TClientDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(TClientDataSet* dataSet);

    // Told when the source is joined to another list (or to none), and when the source itself
    // is being destroyed (Destroying() is then true: forget it, and its list, which may be gone
    // already). The returned number unsubscribes.
    using TDataSetChanged = std::function<void()>;
    int SubscribeDataSetChange(TDataSetChanged listener);
    void UnsubscribeDataSetChange(int subscription);
    bool Destroying() const { return m_destroying; }

private:
    void tellListeners();
    bool m_destroying = false;
    TClientDataSet* m_dataSet = nullptr;
    std::vector<std::pair<int, TDataSetChanged>> m_listeners;
    int m_nextSubscription = 1;
};

#pragma GCC visibility pop
