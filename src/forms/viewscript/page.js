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
    // A page loaded with "hold=1" is not laid out until it is parsed (TBrowserView::SetHtml).
    if (/[?&]hold=1(&|$)/.test(window.location.search)) {
        var heldLayout = new CSSStyleSheet();
        heldLayout.replaceSync('html { display: none !important; }');
        document.adoptedStyleSheets = document.adoptedStyleSheets.concat([heldLayout]);
        document.addEventListener('DOMContentLoaded', function () {
            document.adoptedStyleSheets = document.adoptedStyleSheets.filter(function (sheet) {
                return sheet !== heldLayout;
            });
        });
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

