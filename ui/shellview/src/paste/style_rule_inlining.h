#pragma once
// Style rules written into the elements they match before Qt's import. Qt matches every rule of a
// style block against every element it parses, and the rules of each element's ancestors again,
// which for Word's paragraph classes costs more than the rest of the import. Qt applies the
// declarations of the matching rules, in order of specificity and then of the rules, before the
// element's attributes: written as the element's first style attribute, in that order, they are
// applied the same way, and the rule can leave the style block.

#include "shellview/shellview_export.h"

#include <QString>

namespace shellview {

// The HTML with the rules of its style block that select by tag name and classes alone written
// into the elements after the block that they match, and taken out of the block. An element that
// a rule of any other form may match keeps every rule that matches it in the block, as does
// html, head and body. HTML whose block this cannot follow as Qt does (more than one block,
// @media or @import, !important, 256 rules or more, a selector of another form without a tag
// name, an unbalanced quote in a tag) is returned unchanged.
SHELLVIEW_TEST_EXPORT QString with_style_rules_inlined(const QString &html);

} // namespace shellview
