// The HTML view's own page script. It runs in the application's JavaScript world (the page's own
// scripts never run), reports what happens in the document to the view through the web channel
// object "qvview", and carries out the view's commands (window.qvview).
//
// Every report carries the page serial from the page address (query "p"), so that reports of a page
// that has been replaced are dropped. Positions are CSS pixels relative to the viewport.
//
// The script is joined from the files of this folder in the order BrowserPageScript.cpp lists them;
// the function opened here closes at the end of the last of them.
(function () {
    'use strict';
    var match = /[?&]p=(\d+)/.exec(window.location.search);
    if (!match || window.top !== window)
        return;
    var serial = parseInt(match[1], 10);
    // A page loaded with "hold=1" is a long one (TBrowserView::SetHtml): it is not laid out until it
    // is parsed, and then its paragraphs are laid out as they come near the view (paragraphsApart).
    if (/[?&]hold=1(&|$)/.test(window.location.search)) {
        var heldLayout = new CSSStyleSheet();
        heldLayout.replaceSync('html { display: none !important; }');
        document.adoptedStyleSheets = document.adoptedStyleSheets.concat([heldLayout]);
        document.addEventListener('DOMContentLoaded', function () {
            var sheets = document.adoptedStyleSheets.filter(function (sheet) {
                return sheet !== heldLayout;
            });
            var apart = false;
            try {
                apart = paragraphsApart();
            } catch (e) {
                // a page that cannot be judged is laid out whole, and shown all the same
            }
            if (apart) {
                var nearView = new CSSStyleSheet();
                nearView.replaceSync('body > p {content-visibility: auto; contain-intrinsic-size: auto 4em;}');
                sheets.push(nearView);
            }
            document.adoptedStyleSheets = sheets;
        });
    }

    // True when no paragraph of the body can show anything outside its own box or reach into another
    // one: its elements only hold text, its styles only colour text, weigh it or enlarge it a little,
    // and no run of text without a space may be wider than the view. Such paragraphs look the same
    // when each is laid out alone, and then the engine lays out only those near the view
    // (content-visibility) instead of all: a page of millions of characters took it half a minute.
    // Find, selection and printing still reach every paragraph; the page's height is estimated until
    // its paragraphs have been near the view.
    function paragraphsApart() {
        var inline = 'a, abbr, b, bdi, bdo, br, cite, code, data, del, dfn, em, font:not([size]), i, ins, ' +
                     'kbd, mark, q, s, samp, small, span, strike, strong, sub, sup, time, tt, u, var, wbr';
        if (document.querySelector('body > p :not(' + inline + '), link[rel~="stylesheet" i]'))
            return false;
        // A paragraph may also have its margins, padding and alignment: they do not move its text out.
        var paragraphs = document.querySelectorAll('body > p[style]');
        for (var p = 0; p < paragraphs.length; p++) {
            if (!textStyle(paragraphs[p].style, /^((margin|padding)(-[a-z]+)?|text-align)$/))
                return false;
        }
        var styled = document.querySelectorAll('body > p [style]');
        for (var i = 0; i < styled.length; i++) {
            if (!textStyle(styled[i].style))
                return false;
        }
        for (var s = 0; s < document.styleSheets.length; s++) {
            var rules = document.styleSheets[s].cssRules;
            for (var r = 0; r < rules.length; r++) {
                var rule = rules[r];
                if (rule.type === CSSRule.FONT_FACE_RULE)
                    continue;
                if (rule.type !== CSSRule.STYLE_RULE)
                    return false;
                if (!textStyle(rule.style) && inParagraph(rule.selectorText))
                    return false;
            }
        }
        // A character is at most about as wide as its font size (1.2 times the body's in the view's
        // larger fonts); the body's margins and a scroll bar take up to 40 pixels. (The match starts
        // only where a run starts: a third of the time of one tried at every character.)
        var fontSize = parseFloat(window.getComputedStyle(document.body).fontSize) || 16;
        var longest = Math.floor((window.innerWidth - 40) / (1.2 * fontSize));
        var longRun = new RegExp('(?:^|[ \\t\\n\\r\\f])[^ \\t\\n\\r\\f]{' + longest + '}');
        return longest > 0 && !longRun.test(document.body.textContent);
    }

    // True when the declarations only colour text, weigh it, choose its font or size it at most 1.2em,
    // or set properties that `alsoAllowed` (if given) matches.
    function textStyle(style, alsoAllowed) {
        var colouring =
            /^(color|background(-[a-z-]+)?|text-decoration(-[a-z-]+)?|font-(weight|style|family|variant(-[a-z-]+)?))$/;
        for (var k = 0; k < style.length; k++) {
            var name = style[k];
            if (colouring.test(name) || (alsoAllowed && alsoAllowed.test(name)))
                continue;
            var size = name === 'font-size' ? /^([\d.]+)em$/.exec(style.getPropertyValue(name)) : null;
            if (!size || parseFloat(size[1]) > 1.2)
                return false;
        }
        return true;
    }

    // True when the selector selects a paragraph of the body or an element inside one (or cannot tell).
    function inParagraph(selector) {
        try {
            return document.querySelector(':is(' + selector + '):is(body > p, body > p *)') !== null;
        } catch (e) {
            return true;
        }
    }

    var bridge = null;
    var loaded = false;
    var complete = false;
    var lastLinkHover = '';

    function idNumber(element, prefix) {
        for (var e = element; e && e.nodeType === 1; e = e.parentElement) {
            var id = e.id;
            if (id && id.length > prefix.length && id.lastIndexOf(prefix, 0) === 0) {
                var rest = id.substring(prefix.length);
                if (/^\d+$/.test(rest))
                    return parseInt(rest, 10);
            }
        }
        return -1;
    }

    function verseTag(element) {
        for (var e = element; e && e.nodeType === 1; e = e.parentElement) {
            var id = e.id || '';
            var m = /^(?:Xqvbidvt|Yqvbidvttd)(.*)$/.exec(id);
            if (m)
                return /^\d+$/.test(m[1]) ? parseInt(m[1], 10) : -1;
        }
        return -1;
    }

    function listIndex(element) {
        for (var e = element; e && e.nodeType === 1; e = e.parentElement) {
            var cls = typeof e.className === 'string' ? e.className : '';
            if (cls.lastIndexOf('Wqvvli', 0) === 0) {
                var rest = cls.substring(6);
                return /^\d+$/.test(rest) ? parseInt(rest, 10) : -1;
            }
        }
        return -1;
    }

    function linkOf(element) {
        for (var e = element; e && e.nodeType === 1; e = e.parentElement) {
            var tag = e.tagName;
            if (tag === 'A' || tag === 'AREA')
                return e;
        }
        return null;
    }

    // The nearest element whose class is exactly "Cqvbcvtag" (a verse-number cell): its id.
    function verseTagCell(element) {
        for (var e = element; e && e.nodeType === 1; e = e.parentElement) {
            if (e.className === 'Cqvbcvtag')
                return e.id || '';
        }
        return '';
    }

    // True when the element or an ancestor is a word span of the user's highlights (id "qv_vw_...").
    function inHighlightSpan(element) {
        for (var e = element; e && e.nodeType === 1; e = e.parentElement) {
            if (e.id && e.id.lastIndexOf('qv_vw_', 0) === 0)
                return true;
        }
        return false;
    }

