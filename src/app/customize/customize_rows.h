// The rows of the Customize band's lists as its markup shows them.
#pragma once
#include <vector>

#include "app/base/customize_edits.h"
#include "ui/surfaces_gen.h"

namespace orv::app {

std::vector<ui::CustomizeRow> customize_rows(const std::vector<ListRow>& rows);

}  // namespace orv::app
