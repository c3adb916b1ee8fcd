#pragma once
// TDataSource: joins a list to the controls that show it.

#include <functional>
#include <utility>
#include <vector>

#include "platform/data/TClientDataSet.h"
#include "platform/ui/Controls.h"

class TDataSource : public TComponent {
public:
    explicit TDataSource(TComponent* owner) : TComponent(owner) {}
    TClientDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(TClientDataSet* dataSet);

    // Told when the source is joined to another list (or to none); the returned number
    // unsubscribes.
    using TDataSetChanged = std::function<void()>;
    int SubscribeDataSetChange(TDataSetChanged listener);
    void UnsubscribeDataSetChange(int subscription);

private:
    TClientDataSet* m_dataSet = nullptr;
    std::vector<std::pair<int, TDataSetChanged>> m_listeners;
    int m_nextSubscription = 1;
};
