// Word and PowerPoint clipboard HTML clean-up before Qt's import.
#include "paste/word_html_cleanup.h"

#include <QTest>

using namespace shellview;

// Data-driven QTest cases for the paste clean-up helpers, each pair of slots built the same way:
// the _data slot declares two columns and named rows, and the matching slot fetches one row and
// compares the helper's output with the expected string. The helpers covered are list-marker
// prefixes, copying a span's point size onto bare bold and italic tags, padding empty paragraphs,
// unwrapping style comments, dropping line-break fallbacks and comments, and testing generic font
// names. Each helper is a free function of a string, so rows share no state and can run in any
// order, and QTEST_APPLESS_MAIN runs them without an application object.
class TestHtmlCleanup : public QObject {
    Q_OBJECT

private slots:
    // Rows pin how a marker block's inner HTML becomes a text prefix. Tags and non-breaking spaces
    // are stripped. Digit markers get a ". " ending whatever punctuation they had, so "12)" gives
    // "12. " and "3" gives "3. ". A lone symbol such as the middle dot, the section sign or a lone
    // "o" becomes "• ". Letters, roman numerals and multi-level numbers keep their own punctuation
    // and gain one space.
    void markerText_data()
    {
        QTest::addColumn<QString>("inner");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("digits point") << "<span>1.<span>&nbsp;&nbsp; </span></span>"
                                      << "1. ";
        QTest::newRow("digits paren") << "12)"
                                      << "12. ";
        QTest::newRow("bare digits") << "3"
                                     << "3. ";
        QTest::newRow("leading zero") << "07."
                                      << "07. ";
        QTest::newRow("symbol bullet") << "<span style='font-family:Symbol'>\u00B7<span>\u00A0\u00A0</span></span>"
                                       << "\u2022 ";
        QTest::newRow("section sign") << "\u00A7"
                                      << "\u2022 ";
        QTest::newRow("letter o") << "o<span>&nbsp;</span>"
                                  << "\u2022 ";
        QTest::newRow("letter point") << "a."
                                      << "a. ";
        QTest::newRow("roman paren") << "iv)"
                                     << "iv) ";
        QTest::newRow("capital letter") << "B"
                                        << "B ";
        QTest::newRow("multi-level") << "1.2."
                                     << "1.2. ";
        // Two symbols are not turned into a bullet; only a single symbol is, so the pair is kept
        // as written with a space added.
        QTest::newRow("two symbols") << "\u00B7\u00B7"
                                     << "\u00B7\u00B7 ";
        // Inner HTML that holds only tags and spaces, non-breaking ones included, yields an empty
        // prefix; replace_mso_markers then drops the whole block, as the "empty marker vanishes"
        // row shows.
        QTest::newRow("only tags and spaces") << "<span>&nbsp; \u00A0</span>"
                                              << "";
        // Non-ASCII Arabic-Indic digits count as digits, so they keep their value and get the same
        // ". " ending as ASCII numbers.
        QTest::newRow("arabic-indic digits") << "\u0661\u0662."
                                             << "\u0661\u0662. ";
    }
    void markerText()
    {
        QFETCH(QString, inner);
        QFETCH(QString, prefix);
        QCOMPARE(mso_marker_text(inner), prefix);
    }

    // Rows for replace_mso_markers: a supportLists block, in the bracket form or the comment form
    // and in any letter case, is removed. Its prefix is put before the first text that follows,
    // inside the next span when one opens before the paragraph ends, and otherwise directly before
    // the bare text.
    void replaceMarkers_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        // Trace: the block yields "1. ", the newline after the block is kept, and the prefix goes
        // right after "<span lang=EN>", so "First" becomes "1. First".
        QTest::newRow("span after line break") << "<p class=MsoListParagraph><![if !supportLists]><span>1.<span>&nbsp; "
                                                  "</span></span><![endif]>\n<span lang=EN>First</span></p>"
                                               << "<p class=MsoListParagraph>\n<span lang=EN>1. First</span></p>";
        QTest::newRow("text directly after") << "<p><!--[if !supportLists]-->\u00B7<!--[endif]-->Item</p>"
                                             << "<p>\u2022 Item</p>";
        QTest::newRow("upper case comment form") << "<P><!--[IF !SUPPORTLISTS]-->2)<!--[ENDIF]-->Two</P>"
                                                 << "<P>2. Two</P>";
        // A prefix never crosses "</p>": with no text left in its paragraph, the bullet stays
        // there alone and the next paragraph's span is untouched.
        QTest::newRow("span behind paragraph end not used")
            << "<p><![if !supportLists]>o<![endif]></p><p><span>x</span></p>"
            << "<p>\u2022 </p><p><span>x</span></p>";
        // Each block pairs with its own following span, so two items give "1. A" and "2. B" and
        // not both prefixes in one place.
        QTest::newRow("two items stay on their lines")
            << "<p><![if !supportLists]>1.<![endif]><span>A</span></p><p><![if "
               "!supportLists]>2.<![endif]><span>B</span></p>"
            << "<p><span>1. A</span></p><p><span>2. B</span></p>";
        QTest::newRow("empty marker vanishes") << "<p><![if !supportLists]>&nbsp;<![endif]>x</p>"
                                               << "<p>x</p>";
        // Without an endif mark the block is left exactly as it was and does not swallow the rest
        // of the input.
        QTest::newRow("unclosed block stays") << "<p><![if !supportLists]>1.</p>"
                                              << "<p><![if !supportLists]>1.</p>";
        // The opening and closing marks need not be of the same form: a comment-style opener with
        // a bracket-style closer still makes one block.
        QTest::newRow("dashes on one side only") << "<p><!--[if !supportLists]>1.<![endif]-->A</p>"
                                                 << "<p>1. A</p>";
        // A single dash does not open a comment, and the opener is not in the bracket form either,
        // so the text matches neither form and stays.
        QTest::newRow("one dash is no comment") << "<p><!-[if !supportLists]>1.<![endif]>A</p>"
                                                << "<p><!-[if !supportLists]>1.<![endif]>A</p>";
        // A lone high surrogate earlier in the string must stay as it is and must not stop the
        // later block from being replaced.
        QTest::newRow("a lone surrogate elsewhere")
            << u"<p>"_qs + QChar(0xD800) + u"</p><p><![if !supportLists]>1.<![endif]>A</p>"_qs
            << u"<p>"_qs + QChar(0xD800) + u"</p><p>1. A</p>"_qs;
    }
    void replaceMarkers()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(replace_mso_markers(html), expected);
    }

    // Rows for fix_nested_bold_italic_size: a b or i tag without its own font-size, inside a span
    // whose style sets a size in pt, gets that size as a style attribute. The size comes from the
    // nearest sized span, even through unsized spans between them.
    void nestedSizes_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bare b in sized span")
            << "<span style='font-size:10.5pt'><b>x</b></span>"
            << "<span style='font-size:10.5pt'><b style=\"font-size:10.5pt\">x</b></span>";
        QTest::newRow("nearest sized span")
            << "<span style=\"font-size:9pt\"><span class=x><i>y</i></span></span>"
            << "<span style=\"font-size:9pt\"><span class=x><i style=\"font-size:9pt\">y</i></span></span>";
        // A tag that already carries a font-size keeps it, and the outer size is not added.
        QTest::newRow("own size kept") << "<span style='font-size:9pt'><b style='font-size:12pt'>z</b></span>"
                                       << "<span style='font-size:9pt'><b style='font-size:12pt'>z</b></span>";
        QTest::newRow("outside any sized span") << "<b>a</b><span>b</span>"
                                                << "<b>a</b><span>b</span>";
        // Only pt sizes are copied: a px size leaves the inner tag alone, and mso-font-size is not
        // read as font-size.
        QTest::newRow("pixel size") << "<span style='font-size:14px'><b>a</b></span>"
                                    << "<span style='font-size:14px'><b>a</b></span>";
        QTest::newRow("mso size ignored") << "<span style='mso-font-size:9pt'><b>a</b></span>"
                                          << "<span style='mso-font-size:9pt'><b>a</b></span>";
        // Tags and property names match in any case, and spaces may stand around the colon. The
        // rewritten opening tag comes out in lower case with the new style placed before the
        // existing attributes, while the closing tag keeps its case.
        QTest::newRow("upper case tags")
            << "<SPAN STYLE='FONT-SIZE : 11pt'><B class=k>a</B></SPAN>"
            << "<SPAN STYLE='FONT-SIZE : 11pt'><b style=\"font-size:11pt\" class=k>a</B></SPAN>";
        // A closing span with no opener before it must not upset how the spans after it are
        // tracked.
        QTest::newRow("stray closing span first")
            << "</span><span style='font-size:8pt'><i>a</i></span>"
            << "</span><span style='font-size:8pt'><i style=\"font-size:8pt\">a</i></span>";
    }
    void nestedSizes()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(fix_nested_bold_italic_size(html), expected);
    }

    // Rows for keep_empty_paragraphs: a p whose content is empty, or only white space including CR
    // LF, gets &nbsp; so the blank line survives import. The opening tag and its attributes are
    // kept as written.
    void emptyParagraphs_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "<p></p>"
                               << "<p>&nbsp;</p>";
        QTest::newRow("attributes and line break") << "<P class=MsoNormal style='margin:0'>\r\n </P>"
                                                   << "<P class=MsoNormal style='margin:0'>&nbsp;</P>";
        // A paragraph that holds an o:p element counts as not empty, whether the o:p is empty or
        // not, and is left unchanged.
        QTest::newRow("o:p stays") << "<p><o:p></o:p></p>"
                                   << "<p><o:p></o:p></p>";
        QTest::newRow("word blank line stays") << "<p><o:p>&nbsp;</o:p></p>"
                                               << "<p><o:p>&nbsp;</o:p></p>";
        // Only a p opening tag starts a paragraph; "<pre>" followed by "</p>" is not one.
        QTest::newRow("pre is no p") << "<pre></p>"
                                     << "<pre></p>";
    }
    void emptyParagraphs()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(keep_empty_paragraphs(html), expected);
    }

    // Rows for fix_word_style_comments: comment marks just inside a style element are removed,
    // @page rules are dropped, and the fragment markers go in any case. White space between a
    // closing block tag and the next tag goes. An empty paragraph is added before the first
    // closing body tag, which comes out in lower case, or at the end when there is none.
    void styleComments_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        // Only the style element's own comment wrapper goes; the newlines inside it stay, and so
        // does a comment outside the style element.
        QTest::newRow("style uncommented, body comment stays")
            << "<style><!--\np.MsoNormal{font-size:11pt}\n--></style><!-- note -->x"
            << "<style>\np.MsoNormal{font-size:11pt}\n</style><!-- note -->x<p></p>";
        // The @page rule is cut up to its closing brace, leaving the newline after it and every
        // later rule.
        QTest::newRow("page rule removed, later rules kept")
            << "<style>@page WordSection1\n{size:612pt 792pt;}\ndiv.WordSection1{page:WordSection1;}</style>"
            << "<style>\ndiv.WordSection1{page:WordSection1;}</style><p></p>";
        QTest::newRow("fragment markers") << "<body><!--StartFragment--><p>a</p><!--EndFragment--></body>"
                                          << "<body><p>a</p><p></p></body>";
        // White space goes only after a closing block tag that is followed by a tag. Here "\r\n"
        // after "</p>" and "\n" before "<span>" go, but the space between two inline tags stays.
        QTest::newRow("block gaps") << "<p>a</p>\r\n<p>b</p>\n<span>c</span> <b>d</b>"
                                    << "<p>a</p><p>b</p><span>c</span> <b>d</b><p></p>";
        // White space followed by text is kept, because it may be a word gap.
        QTest::newRow("gap before text stays") << "</p>\n x"
                                               << "</p>\n x<p></p>";
        QTest::newRow("two closing bodies") << "<BODY>a</BODY></body>"
                                            << "<BODY>a<p></p></body></body>";
        QTest::newRow("fragment markers in any case beside a lone surrogate")
            << u"<body><!--startfragment--><p>a"_qs + QChar(0xD800) + u"</p><!--ENDFRAGMENT--></body>"_qs
            << u"<body><p>a"_qs + QChar(0xD800) + u"</p><p></p></body>"_qs;
        // Markers are taken from the text as it was given, so removing the inner StartFragment
        // leaves the joined "<!--EndFragment-->" in place and it is not removed as well.
        QTest::newRow("a marker taken out joins no new one") << "<!--End<!--StartFragment-->Fragment-->"
                                                             << "<!--EndFragment--><p></p>";
    }
    void styleComments()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(fix_word_style_comments(html), expected);
    }

    // Qt shows a line after a break at the end of a paragraph: Word's second break for programs
    // that do not goes.
    void lineBreakFallbacks_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        // Rows for without_line_break_fallbacks: a supportLineBreakNewLine block is removed
        // together with everything inside it, in either form and any case. The newline before the
        // block stays.
        QTest::newRow("second break removed")
            << "<p>a<br style='mso-special-character:line-break'>\n<![if !supportLineBreakNewLine]><br "
               "style='mso-special-character:line-break'>\n<![endif]></p><p>b</p>"
            << "<p>a<br style='mso-special-character:line-break'>\n</p><p>b</p>";
        QTest::newRow("comment form, any case") << "<p>a<br><!--[IF !supportlinebreaknewline]--><br><!--[endif]--></p>"
                                                << "<p>a<br></p>";
        // Without an endif mark the fallback block and its break are kept unchanged.
        QTest::newRow("unclosed block stays") << "<p>a<br><![if !supportLineBreakNewLine]><br></p>"
                                              << "<p>a<br><![if !supportLineBreakNewLine]><br></p>";
        // Only the line-break condition is matched; other conditional blocks, such as the
        // empty-paragraph one, stay.
        QTest::newRow("other blocks stay") << "<p><![if !supportEmptyParas]>&nbsp;<![endif]><o:p></o:p></p>"
                                           << "<p><![if !supportEmptyParas]>&nbsp;<![endif]><o:p></o:p></p>";
    }
    void lineBreakFallbacks()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(without_line_break_fallbacks(html), expected);
    }

    // Qt's import drops the white space after a comment or a conditional mark: they go first.
    void withoutComments_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        // The comment is removed and its surrounding text is joined, so "3<!-- x --> of 5" gives
        // "3 of 5", with the space kept after "3".
        QTest::newRow("space after a comment") << "<p>3<!-- x --> of 5</p>"
                                               << "<p>3 of 5</p>";
        // A conditional comment goes as a whole, field markup included, so only the visible result
        // "3" is left between the words.
        QTest::newRow("Word field")
            << "<p>Page <!--[if supportFields]><span style='mso-element:field-begin'></span>PAGE <span "
               "style='mso-element:field-separator'></span><![endif]-->3<!--[if supportFields]><span "
               "style='mso-element:field-end'></span><![endif]--> of 5</p>"
            << "<p>Page 3 of 5</p>";
        // In the bracket form only the marks go; what they wrap, here an img, is kept.
        QTest::newRow("conditional marks, their content kept") << "<p>a<![if !vml]><img src=\"x.png\"><![endif]> b</p>"
                                                               << "<p>a<img src=\"x.png\"> b</p>";
        // Between blocks, the comment goes together with the white space on both sides of it.
        QTest::newRow("comment between blocks leaves no gap") << "<p>a</p>\n<!-- x -->\n<p>b</p>"
                                                              << "<p>a</p><p>b</p>";
        // "<!-->" opens a comment that runs to the next "-->" and does not close itself, so " b "
        // is removed with it.
        QTest::newRow("comment opened as <!-->") << "a<!--> b --> c"
                                                 << "a c";
        // A comment with no "-->" after it is left in place with all the text that follows it.
        QTest::newRow("unclosed comment stays") << "<p>a<!-- b</p>"
                                                << "<p>a<!-- b</p>";
        // A doctype and a CDATA section are neither comments nor conditional marks, so they stay.
        QTest::newRow("doctype and character data stay") << "<!DOCTYPE html><p>a<![CDATA[b]]></p>"
                                                         << "<!DOCTYPE html><p>a<![CDATA[b]]></p>";
    }
    void withoutComments()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(without_comments(html), expected);
    }

    // Rows for is_generic_css_font: the name is trimmed of spaces, non-breaking ones included, so
    // " Serif " counts. "sans serif" with a space counts, while the hyphenated "sans-serif" and a
    // named family do not.
    void genericFonts_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("generic");
        QTest::newRow("serif padded") << " Serif \u00A0" << true;
        QTest::newRow("sans serif") << "sans serif" << true;
        QTest::newRow("hyphenated") << "sans-serif" << false;
        QTest::newRow("named") << "Segoe UI" << false;
    }
    void genericFonts()
    {
        QFETCH(QString, family);
        QFETCH(bool, generic);
        QCOMPARE(is_generic_css_font(family), generic);
    }
};

QTEST_APPLESS_MAIN(TestHtmlCleanup)
#include "tst_html_cleanup.moc"
