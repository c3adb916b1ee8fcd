#pragma once
// TDataSource, under the name of the component library's unit, for code written against it.

#include "platform/ui/DataSource.h"
