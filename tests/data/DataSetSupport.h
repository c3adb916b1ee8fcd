#pragma once
// Small lists for the list tests: a text code, a name, a quantity and a group.

#include <optional>
#include <string>
#include <vector>

#include "platform/data/TClientDataSet.h"

namespace dataset_test {

struct Item {
    std::string code;
    std::string name;
    std::optional<double> qty = std::nullopt;
    std::string group = "1";
};

inline TFieldDef Def(std::string name, TFieldType type, int size = 0) {
    TFieldDef def;
    def.name = std::move(name);
    def.type = type;
    def.size = size;
    return def;
}

inline std::vector<TFieldDef> ItemDefs() {
    return {
        Def("CODE", TFieldType::ftString, 10),
        Def("NAME", TFieldType::ftString, 20),
        Def("QTY", TFieldType::ftFloat),
        Def("GRP", TFieldType::ftString, 1),
    };
}

inline void AddItems(TClientDataSet& list, const std::vector<Item>& items) {
    for (const Item& item : items) {
        list.Append();
        list.FieldByName("CODE").SetAsString(item.code);
        list.FieldByName("NAME").SetAsString(item.name);
        if (item.qty) list.FieldByName("QTY").SetAsFloat(*item.qty);
        list.FieldByName("GRP").SetAsString(item.group);
        list.Post();
    }
}

// A list opened from ItemDefs holding the items in this natural order.
inline void MakeItemList(TClientDataSet& list, const std::vector<Item>& items) {
    list.SetFieldDefs(ItemDefs());
    list.CreateDataSet();
    AddItems(list, items);
    list.First();
}

// One field of every record of the view, in view order, read without moving the cursor.
inline std::vector<std::string> ViewColumn(const TClientDataSet& list, const std::string& field) {
    auto& self = const_cast<TClientDataSet&>(list);
    const int index = self.FieldByName(field).Index();
    std::vector<std::string> out;
    for (int row = 0; row < list.RecordCount(); ++row) out.push_back(list.ViewText(row, index));
    return out;
}

inline std::string Current(TClientDataSet& list) { return list.FieldByName("CODE").AsString(); }

using Codes = std::vector<std::string>;

}  // namespace dataset_test
