// The default widths of the Details columns in the window's language and
// font: each built-in column as wide as its heading and its usual texts (the
// language's widest dates, the type names of common files) need, never
// narrower than its built-in width. Widths a user set stay as they are.
#pragma once
#include <QString>

namespace orv::app {

// Measures the columns in the list's font (`family` at `pixel_size`, the
// headings at 12/14 of it) and makes the results the default widths. Call it
// on the UI thread once the UI language is chosen, and again when the look
// changes the font.
void fit_columns_to_list_font(const QString& family, double pixel_size);

}  // namespace orv::app
