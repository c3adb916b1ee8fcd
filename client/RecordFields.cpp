/*
 * Checks a list's field names against a record layout in one direction only: record fields the
 * list lacks raise nothing.
 */
#include "client/RecordFields_p.h"

#include <string>

#include "client/ClientStrings.h"
#include "platform/rtl/Exception.h"

void RequireOnlyRecordFields(TClientDataSet& list, TClientDataSet& record, const TResourceText& role) {
    for (int i = 0; i < list.FieldCount(); ++i) {
        const std::string& name = list.Fields(i).FieldName();
        if (record.FindField(name)) continue;
        std::string known;
        // No separator at j = 0, so fields A and B give "A, B".
        for (int j = 0; j < record.FieldCount(); ++j) known += (j ? ", " : "") + record.Fields(j).FieldName();
        throw EDatabaseError(FormatResourceString(SListFieldUnknown, {role, name, known}));
    }
}
