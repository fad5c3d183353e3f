#pragma once
// Code-point offsets to UTF-16 indexes, for splicing and slicing by code points: the walk is
// public (glyphrun/code_points.h), as the editor's paste uses it too.

#include "code_points.h"

namespace glyphrun::detail {

using glyphrun::ForwardUtf16Index;

} // namespace glyphrun::detail
