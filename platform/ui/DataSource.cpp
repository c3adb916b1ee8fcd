/*
 * Keeps numbered listeners and calls them in subscription order when the data set pointer changes
 * or the source is destroyed.
 */
#include "platform/ui/DataSource.h"

#include <algorithm>

TDataSource::~TDataSource() {
    // Set first, so listeners called below already see Destroying() as true.
    m_destroying = true;
    tellListeners();
}

void TDataSource::SetDataSet(TClientDataSet* dataSet) {
    if (dataSet == m_dataSet) return;
    m_dataSet = dataSet;
    tellListeners();
}

void TDataSource::tellListeners() {
    const auto listeners = m_listeners;  // a listener may unsubscribe while told
    for (const auto& listener : listeners) listener.second();
}

int TDataSource::SubscribeDataSetChange(TDataSetChanged listener) {
    m_listeners.emplace_back(m_nextSubscription, std::move(listener));
    // Numbers only count up, so removing one twice does nothing.
    return m_nextSubscription++;
}

void TDataSource::UnsubscribeDataSetChange(int subscription) {
    std::erase_if(m_listeners, [subscription](const auto& entry) { return entry.first == subscription; });
}
