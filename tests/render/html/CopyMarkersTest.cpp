/*
 * Checks ApplyCopyMarkers, which reduces the HTML of a selection to the part meant for the
 * clipboard, changing the string in place. Comments in the page switch copying on and off or stand
 * for a blank or line break. Table, span and link tags are dropped, while inline formatting such
 * as bold stays. Each case is a fragment and its exact result.
 */
#include "render/html/CopyMarkers.h"

#include <gtest/gtest.h>

namespace {

/// One table row of a verse page as the engine serializes it: verse tag, text, margin.
const char* const kRow =
    "<tr><td id=\"Yqvbidvttd1\" style=\"width:1%\"><!--qvcopyon--><div class=\"GqvbcvtagDiv\">"
    "<span id=\"Xqvbidvt1\" class=\"Cqvbcvtag\"><b>Genesis 1:1</b></span></div><!--qvcopyspc-->"
    "<!--qvcopyoff--><div class=\"Fqvtrversewidgets\"><a href=\"qvwidgetcopy:1\">4</a></div>"
    "<!--qvcopyon--><!--qvcopyoff--></td><td style=\"\"><!--qvcopyon-->In the <i>beginning</i>"
    "<!--qvcopybr--><!--qvcopyoff--></td><td class=\"Eqvtblvsmargin\"><!--qvms--><b>a.</b> note"
    "<!--qvme--></td></tr>";

// A selection can start anywhere, so the first switch decides about the text before it. If copying
// is turned on there, or a margin ends, the leading text was outside and goes; if copying is
// turned off or a margin starts, it was being copied and stays. With no markers at all, only
// structural tags are removed. In the whole-page case qvcopybr becomes <BR> plus a line break, and
// the break after the last row is trimmed.
TEST(CopyMarkers, KeepOnlyTheCopiedPartsWithoutStructure)
{
    struct Case
    {
        const char* Name;
        const char* Html;
        const char* Expected;
    } const cases[] = {
        {"whole row: reference, blank, text and line break; no widgets or margin", kRow,
         "<b>Genesis 1:1</b> In the <i>beginning</i><BR>"},
        {"whole page: navigation and styles before the first tag go",
         "<style>p {}</style><div class=\"nav\"><a href=\"pn:0\">Next</a></div><table><tbody>"
         "<tr><td><!--qvcopyon-->A<!--qvcopyspc--><!--qvcopyoff--></td><td><!--qvcopyon-->one"
         "<!--qvcopybr--><!--qvcopyoff--></td></tr><tr><td><!--qvcopyon-->B<!--qvcopyspc-->"
         "<!--qvcopyoff--></td><td><!--qvcopyon-->two<!--qvcopybr--><!--qvcopyoff--></td></tr>"
         "</tbody></table><div>navigation</div>",
         "A one<BR>\r\nB two<BR>"},
        // A selection from the middle of a verse's text into the margin of its row.
        {"from mid-text into the margin of the same row",
         "ning God <b>created</b><!--qvcopybr--><!--qvcopyoff--></td><td><!--qvms-->a note<!--qvme-->",
         "ning God <b>created</b><BR>"},
        {"from the widgets into the text: the leading part goes",
         "copy</a></div><!--qvcopyon--><!--qvcopyoff--></td><td><!--qvcopyon-->In the", "In the"},
        // Copying resumes and never stops again: the margin text before it is not copied either.
        {"from a margin into the next verse tag", "a note<!--qvme--></td></tr><tr><td><!--qvcopyon--><b>Gen",
         "<b>Gen"},
        {"copying stops and never resumes", "text<!--qvcopyoff--> margin <b>x</b>", "text"},
        {"no markers: only the structure goes",
         "<span id=\"qv_vw_1_KJV_0\">In</span> <SPAN>the</SPAN> <A HREF=\"x\">be</A><a>gin</a><p>ning<BR>",
         "In the begin<p>ning<BR>"},
        {"tables of either case", "<TABLE><TBODY><TR><TD>x</TD></TR></TBODY></TABLE>", "x"},
        {"paragraph-mode verse number",
         "<!--qvcopyon--><!--supon-->3<!--supoff--><!--qvcopyoff-->"
         "<span><!--qvcopyon-->&nbsp;And God said <!--qvcopyoff-->",
         "<SUP>3</SUP>&nbsp;And God said"},
        {"an opening without its end stays", "a <td x>b <td", "a b <td"},
        {"blanks and line breaks trimmed", " \r\n <b>x</b> \r\n", "<b>x</b>"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        // A new string for each case, because the call overwrites its argument.
        QString html = QString::fromUtf8(c.Html);
        ApplyCopyMarkers(html);
        EXPECT_EQ(html, QString::fromUtf8(c.Expected)) << c.Name;
    }
}

} // namespace
