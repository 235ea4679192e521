// The controls' places in the layout, kept so that they can be put anew at any scale.
#pragma once

// A control's rectangle in layout pixels (a QRect property).
inline constexpr const char* kLayoutRectProperty = "layoutRect";
