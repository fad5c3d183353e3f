#pragma once
// Every public header of the styled-text codec.

#include <glyphrun/alphabet.h>
#include <glyphrun/clipboard_html.h>
#include <glyphrun/codec.h>
#include <glyphrun/counts.h>
#include <glyphrun/line_breaks.h>
#include <glyphrun/links.h>
#include <glyphrun/positions.h>
#include <glyphrun/runs.h>
#include <glyphrun/separators.h>
#include <glyphrun/types.h>
#include <glyphrun/unicode_space.h>
