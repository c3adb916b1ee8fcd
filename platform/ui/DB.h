#pragma once
// TDataSource: joins a list to the controls that show it.

#include "platform/data/TClientDataSet.h"
#include "platform/ui/Controls.h"

class TDataSource : public TComponent {
public:
    explicit TDataSource(TComponent* owner) : TComponent(owner) {}
    TClientDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(TClientDataSet* dataSet) { m_dataSet = dataSet; }

private:
    TClientDataSet* m_dataSet = nullptr;
};
